import { describe, expect, it } from "vitest";
import { listedOrOther, speechTopics } from "@/api/speech";
import { notificationKeys } from "./projectRecord";
import {
  deadlineDate,
  meetingContextPatch,
  notificationsPatch,
  overviewPatch,
  type OverviewForm,
} from "./settingsPatches";

const form: OverviewForm = {
  name: "  Apollo ",
  description: "Bank app",
  category: "software",
  status: "in_progress",
  deadline: "2026-03-31",
};

describe("overviewPatch", () => {
  // Proves the name is trimmed, the deadline sent as midnight UTC or null, and a blank
  // description left out.
  it.each<[string, Partial<OverviewForm>, Record<string, unknown>]>([
    [
      "a full form",
      {},
      {
        name: "Apollo",
        description: "Bank app",
        workspace_category: "software",
        status: "in_progress",
        deadline_at: "2026-03-31T00:00:00Z",
      },
    ],
    [
      "no deadline, blank description",
      { deadline: "", description: "   " },
      { name: "Apollo", workspace_category: "software", status: "in_progress", deadline_at: null },
    ],
    [
      "a malformed deadline",
      { deadline: "31/03/2026" },
      {
        name: "Apollo",
        description: "Bank app",
        workspace_category: "software",
        status: "in_progress",
        deadline_at: null,
      },
    ],
  ])("%s", (_name, change, expected) => {
    expect(overviewPatch({ ...form, ...change })).toEqual(expected);
  });

  it.each<[string | null, string]>([
    ["2026-03-31T00:00:00Z", "2026-03-31"],
    ["2026-03-31", "2026-03-31"],
    [null, ""],
    ["soon", ""],
  ])("deadline %s is shown as %j", (stored, shown) => {
    expect(deadlineDate(stored)).toBe(shown);
  });
});

describe("meetingContextPatch", () => {
  // Proves "Other" and a blank note are sent as null and listed values as they are.
  it.each<[string, string, string, Record<string, string | null>]>([
    ["Webinar", "Legal", " notes ", { topic: "Webinar", domain: "Legal", note: "notes" }],
    ["Other", "Other", "  ", { topic: null, domain: null, note: null }],
  ])("%s / %s", (topic, domain, note, expected) => {
    expect(meetingContextPatch(topic, domain, note)).toEqual({ meeting_context: expected });
  });

  it.each<[string | null, string]>([
    ["Webinar", "Webinar"],
    ["Podcast", "Other"],
    [null, "Other"],
  ])("stored topic %s is shown as %s", (stored, shown) => {
    expect(listedOrOther(speechTopics, stored)).toBe(shown);
  });
});

describe("notificationsPatch", () => {
  // Proves all nine keys are sent, in order, with their values.
  it("sends every key", () => {
    const values = Object.fromEntries(
      notificationKeys.map((key) => [key, key !== "design"]),
    ) as Record<(typeof notificationKeys)[number], boolean>;
    const sent = notificationsPatch(values).notify_config!;
    expect(sent.map((entry) => entry.key)).toEqual([...notificationKeys]);
    expect(sent.filter((entry) => !entry.value).map((entry) => entry.key)).toEqual(["design"]);
  });
});
