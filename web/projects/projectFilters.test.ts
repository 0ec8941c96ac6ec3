import { describe, expect, it } from "vitest";
import type { ProjectSummary } from "@/api/projects";
import {
  applyListFilters,
  applySidebarFilter,
  filtersAtDefaults,
  groupByOwner,
  headFigures,
  isNearDeadline,
  sortProjects,
  type SidebarFilter,
} from "./projectFilters";

const now = Date.parse("2026-12-16T12:00:00Z");
const day = 86_400_000;
const iso = (ms: number) => new Date(ms).toISOString();

function project(id: string, fields: Partial<ProjectSummary> = {}): ProjectSummary {
  return { id, name: id, ...fields };
}

describe("near-deadline filter", () => {
  // Proves the 7-day window, past deadlines included, and that finished projects never count.
  it.each<[string, Partial<ProjectSummary>, boolean]>([
    ["yesterday, in progress", { status: "in_progress", deadline_at: iso(now - day) }, true],
    ["yesterday, completed", { status: "completed", deadline_at: iso(now - day) }, false],
    ["yesterday, cancelled", { status: "cancelled", deadline_at: iso(now - day) }, false],
    ["exactly 7 days", { status: "planning", deadline_at: iso(now + 7 * day) }, true],
    ["7 days and a second", { status: "planning", deadline_at: iso(now + 7 * day + 1000) }, false],
    ["unknown status counts as planning", { status: "archived", deadline_at: iso(now) }, true],
    ["no deadline", { status: "planning" }, false],
    ["bad deadline", { status: "planning", deadline_at: "soon" }, false],
  ])("%s", (_name, fields, near) => {
    expect(isNearDeadline(project("p", fields), now)).toBe(near);
  });
});

describe("sidebar filters", () => {
  const projects = [
    project("a", { owner_id: "me", has_scheduled_meeting: true, status: "completed" }),
    project("b", { owner_id: "other", members: [{ user_id: "me" }], has_active_meeting: true }),
    project("c", { owner_id: "other", status: "in_progress", deadline_at: iso(now + day) }),
  ];

  // Proves which projects each sidebar filter keeps.
  it.each<[SidebarFilter, string | null, string[]]>([
    ["all", "co", ["a", "b", "c"]],
    ["scheduled", "co", ["a"]],
    ["mine", "co", ["a"]],
    ["company", "co", ["a", "b"]],
    ["company", null, ["a", "b", "c"]],
    ["meeting", "co", ["b"]],
    ["completed", "co", ["a"]],
    ["in_progress", "co", ["c"]],
    ["near_deadline", "co", ["c"]],
  ])("%s (company %s)", (filter, company, ids) => {
    const kept = applySidebarFilter(projects, filter, { id: "me", company_id: company }, now);
    expect(kept.map((p) => p.id)).toEqual(ids);
  });
});

describe("list filters and sorts", () => {
  const projects = [
    project("Zeta", {
      description: "Mobile banking",
      workspace_category: "Medical",
      status: "archived",
      last_meeting_time: iso(now - 3 * day),
      created_at: iso(now - 9 * day),
    }),
    project("alpha", {
      workspace_category: "software",
      status: "uat",
      updated_at: iso(now - day),
      created_at: iso(now - 2 * day),
    }),
    project("Émile", {
      workspace_category: "space",
      status: "planning",
      last_meeting_time: iso(now - day),
      created_at: iso(now - 5 * day),
    }),
  ];

  // Proves category, status and search (over name and description) filters.
  it.each<[string, { search: string; category: string; status: string }, string[]]>([
    ["nothing set", { search: "", category: "all", status: "all" }, ["Zeta", "alpha", "Émile"]],
    ["normalised category", { search: "", category: "healthcare", status: "all" }, ["Zeta"]],
    ["other category", { search: "", category: "other", status: "all" }, ["Émile"]],
    [
      "unknown status as planning",
      { search: "", category: "all", status: "planning" },
      ["Zeta", "Émile"],
    ],
    ["search in description", { search: " BANK ", category: "all", status: "all" }, ["Zeta"]],
    [
      "search across the joint",
      { search: "zeta mobile", category: "all", status: "all" },
      ["Zeta"],
    ],
  ])("%s", (_name, filters, ids) => {
    expect(applyListFilters(projects, filters).map((p) => p.id)).toEqual(ids);
  });

  // Proves each sort's order, missing times last for the newest-first sorts.
  it.each<[string, string[]]>([
    ["last_meeting_desc", ["Émile", "Zeta", "alpha"]],
    ["updated_desc", ["alpha", "Émile", "Zeta"]],
    ["created_desc", ["alpha", "Émile", "Zeta"]],
    ["name_asc", ["alpha", "Émile", "Zeta"]],
    ["nonsense", ["Émile", "Zeta", "alpha"]],
  ])("sort %s", (sort, ids) => {
    expect(sortProjects(projects, sort, "en-US").map((p) => p.id)).toEqual(ids);
  });

  // Proves "Clear filters" is only offered once something differs from the defaults.
  it.each<[string, Parameters<typeof filtersAtDefaults>[0], boolean]>([
    ["defaults", { search: "", category: "all", status: "all", sort: "last_meeting_desc" }, true],
    ["a search", { search: "x", category: "all", status: "all", sort: "last_meeting_desc" }, false],
    ["another sort", { search: "", category: "all", status: "all", sort: "name_asc" }, false],
  ])("filters at defaults: %s", (_name, filters, atDefaults) => {
    expect(filtersAtDefaults(filters)).toBe(atDefaults);
  });
});

describe("company grouping", () => {
  // Proves owners are named from the member list (else the id's tail) and sorted ignoring case and accents.
  it("groups by owner", () => {
    const projects = [
      project("p1", {
        owner_id: "user-0000zed",
        members: [{ user_id: "user-0000zed", name: "zed", avatar_url: "/z.png" }],
      }),
      project("p2", { owner_id: "user-abcdef" }),
      project("p3", {
        owner_id: "user-0000emi",
        members: [{ user_id: "user-0000emi", name: "Émi" }],
      }),
      project("p4", { owner_id: "user-0000zed" }),
    ];
    const groups = groupByOwner(projects, "en-US").map((g) => [
      g.name,
      g.avatarUrl,
      g.projects.map((p) => p.id),
    ]);
    expect(groups).toEqual([
      ["abcdef", null, ["p2"]],
      ["Émi", null, ["p3"]],
      ["zed", "/z.png", ["p1", "p4"]],
    ]);
  });
});

describe("dashboard head figures", () => {
  const many = (count: number, scheduled = 0) =>
    Array.from({ length: count }, (_, i) =>
      project(`p${i}`, { has_scheduled_meeting: i < scheduled }),
    );

  // Proves the count's "+", the AI-ready hours and the weekly savings.
  it.each<[string, ProjectSummary[], string, number, string]>([
    ["none", [], "0", 0, "1.2h"],
    ["one", many(1), "1", 4, "1.4h"],
    ["eleven", many(11), "11", 44, "5.4h"],
    ["twelve without upcoming meetings", many(12), "12+", 48, "5.8h"],
    ["twelve, one upcoming", many(12, 1), "12", 48, "5.8h"],
  ])("%s", (_name, projects, count, hours, savings) => {
    expect(headFigures(projects)).toEqual({
      projectCount: count,
      aiReadyHours: hours,
      weeklySavings: savings,
    });
  });
});
