import { describe, expect, it } from "vitest";
import type { HistoryEntry } from "@/api/history";
import { historyRow, pageCount } from "./historyRules";

const labels = { project: "Project", unknownUser: "Unknown user", system: "System" };

function entry(extra: Partial<HistoryEntry>): HistoryEntry {
  return { id: "e1", type: "project_created", ...extra };
}

describe("history rows", () => {
  // Proves an entry is titled by the notification texts of its type, in the chosen language.
  it.each<[string, HistoryEntry, "en" | "ja" | "vi", string, string]>([
    [
      "English",
      entry({ data: { project_name: "Apollo" } }),
      "en",
      "New project",
      "Project Apollo was created.",
    ],
    ["Japanese", entry({ data: { project_name: "Apollo" } }), "ja", "新しいプロジェクト", "Apollo"],
    [
      "unknown type keeps its own title",
      entry({ type: "odd", title: "Odd thing" }),
      "en",
      "Odd thing",
      "",
    ],
  ])("%s", (_name, value, language, title, bodyPart) => {
    const row = historyRow(value, language, labels);
    expect(row.title).toBe(title);
    expect(row.body).toContain(bodyPart);
  });

  // Proves the project link and name, and the actor with its two fall-backs.
  it.each<[string, Partial<HistoryEntry>, string | null, string, string]>([
    [
      "names from the data",
      { project_id: "p1", data: { project_name: "Apollo", actor_name: "Mia" }, actor_name: "Old" },
      "/projects/detail?id=p1",
      "Apollo",
      "Mia",
    ],
    [
      "names from the entry",
      { project_id: "p1", project_name: "Borealis", actor_name: "Omar", actor_id: "u2" },
      "/projects/detail?id=p1",
      "Borealis",
      "Omar",
    ],
    [
      "only an actor id",
      { project_id: "p1", actor_id: "u2" },
      "/projects/detail?id=p1",
      "Project",
      "Unknown user",
    ],
    ["no project, no actor", {}, null, "Project", "System"],
  ])("%s", (_name, extra, href, projectName, actor) => {
    const row = historyRow(entry(extra), "en", labels);
    expect(row.projectHref).toBe(href);
    expect(row.projectName).toBe(projectName);
    expect(row.actor).toBe(actor);
    expect(row.type).toBe("project_created");
  });

  // Proves page navigation appears only past one page of 20.
  it.each<[number, number]>([
    [0, 1],
    [20, 1],
    [21, 2],
    [40, 2],
    [41, 3],
  ])("%i entries fill %i pages", (total, pages) => {
    expect(pageCount(total, 20)).toBe(pages);
  });
});
