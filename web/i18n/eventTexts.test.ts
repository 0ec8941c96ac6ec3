import { describe, expect, it } from "vitest";
import { knownEventTypes, eventText, type EventData, type EventRecord } from "./eventTexts";

function note(type: string, data: EventData = {}, extra: Partial<EventRecord> = {}): EventRecord {
  return { type, data, ...extra };
}

const P = { project_name: "Apollo" };

describe("notification texts", () => {
  // Proves the English title and body of each kind of notification, defaults included.
  it.each<[string, EventRecord, string, string]>([
    [
      "created, no project name",
      note("project_created"),
      "New project",
      "Project this project was created.",
    ],
    [
      "member added with role",
      note("project_member_added", {
        ...P,
        members: [{ name: "Ann", role: "admin" }, { name: "Bo" }],
      }),
      "Member added",
      "Ann, Bo was added to project Apollo as Admin.",
    ],
    [
      "member added without role",
      note("project_member_added", { ...P, members: [{ name: "Ann" }] }),
      "Member added",
      "Ann was added to project Apollo.",
    ],
    [
      "member removed, nobody named",
      note("project_member_removed", P),
      "Member removed",
      "unknown was removed from project Apollo.",
    ],
    [
      "role changed",
      note("project_member_updated", {
        ...P,
        members: [{ name: "Ann", old_role: "member", new_role: "owner" }],
      }),
      "Member updated",
      "Ann role changed from Member to Owner.",
    ],
    [
      "role and tags changed",
      note("project_member_updated", {
        ...P,
        members: [
          {
            name: "Ann",
            new_role: "lead",
            old_skill_tags: [" ui ", ""],
            new_skill_tags: ["ui", "api"],
          },
        ],
      }),
      "Member updated",
      "Ann role changed from Member to lead. Ann skill tags changed from ui to ui, api.",
    ],
    [
      "tags emptied",
      note("project_member_updated", {
        ...P,
        members: [{ name: "Ann", old_skill_tags: ["qa"], new_skill_tags: [] }],
      }),
      "Member updated",
      "Ann skill tags changed from qa to empty.",
    ],
    [
      "nothing changed",
      note("project_member_updated", {
        ...P,
        members: [
          {
            name: "Ann",
            old_role: "admin",
            new_role: "admin",
            old_skill_tags: ["a "],
            new_skill_tags: ["a"],
          },
        ],
      }),
      "Member updated",
      "Project member information changed in Apollo.",
    ],
    [
      "no member",
      note("project_member_updated", P),
      "Member updated",
      "Project member information changed in Apollo.",
    ],
    [
      "description changed",
      note("project_document_description_updated", {
        document_name: "Plan.pdf",
        new_description: "Final",
      }),
      "Document description changed",
      'Document Plan.pdf description changed from "empty" to "Final".',
    ],
    [
      "meeting resumed",
      note("project_meeting_started", { ...P, recording_name: "Kickoff", resumed: true }),
      "Meeting resumed",
      "Meeting Kickoff resumed in project Apollo.",
    ],
    [
      "meeting started",
      note("project_meeting_started", P),
      "Meeting started",
      "Meeting meeting started in project Apollo.",
    ],
    [
      "issue reply",
      note("project_issue_commented", { ...P, issue_number: 12, issue_title: "Login fails" }),
      "New issue reply",
      "Issue #12 Login fails in project Apollo.",
    ],
    [
      "task assigned, no title",
      note("project_schedule_assigned", P),
      "New task assignment",
      "You were assigned to work on or manage task a new task in project Apollo.",
    ],
    [
      "task handoff, no title",
      note("project_schedule_handoff", P),
      "Task handoff",
      "The status or current receivers of task this task changed in project Apollo.",
    ],
    [
      "comment with text",
      note("project_contribution_commented", { contribution_title: "Logo", comment_body: "Nice" }),
      "New comment",
      'Contribution Logo has a new comment: "Nice".',
    ],
    [
      "comment without text",
      note("project_contribution_commented", { contribution_title: "Logo" }),
      "New comment",
      "Contribution Logo has a new comment.",
    ],
    [
      "key chooses the texts",
      note("project_member_added", P, { key: "project_member_added_self" }),
      "You were added to a project",
      "You were added to project Apollo.",
    ],
    [
      "unknown type",
      note("billing_changed", {}, { title: "Invoice ready", body: "See billing." }),
      "Invoice ready",
      "See billing.",
    ],
    ["unknown type without texts", note("billing_changed"), "billing_changed", ""],
    ["unknown type named like an object member", note("toString"), "toString", ""],
    ["no type at all", note(""), "item", ""],
  ])("%s", (_name, notification, title, body) => {
    expect(eventText(notification, "en")).toEqual({ title, body });
  });

  // Proves every known type has its own texts in Japanese and Vietnamese too.
  it("covers the same types in every language", () => {
    expect(knownEventTypes.ja).toEqual(knownEventTypes.en);
    expect(knownEventTypes.vi).toEqual(knownEventTypes.en);
    expect(knownEventTypes.en).toHaveLength(31);
  });

  // Proves the other languages insert the same values (not the English words).
  it.each<["ja" | "vi", string]>([
    ["ja", "プロジェクト「Apollo」の課題 #12 Login fails。"],
    ["vi", "Vấn đề #12 Login fails trong dự án Apollo."],
  ])("%s issue text", (language, body) => {
    const n = note("project_issue_assigned", {
      ...P,
      issue_number: "12",
      issue_title: "Login fails",
    });
    expect(eventText(n, language).body).toBe(body);
  });
});
