import { describe, expect, it } from "vitest";
import type { MeetingNote } from "@/api/meetingDetail";
import type { DoneFrame, ServerFrame } from "@/api/speech";
import {
  accessAfterRefusal,
  endedMeetingFields,
  followsLiveMeeting,
  mergeNotes,
  noteFromFrame,
  noteFromLive,
  opensViewer,
  refusalOfCode,
  summaryFromFrame,
  type FollowFacts,
  type ViewerFacts,
} from "./liveViewerRules";

describe("followsLiveMeeting", () => {
  const base: FollowFacts = {
    status: "uploading",
    operates: false,
    readOnly: false,
    sessionLive: false,
  };
  it.each<[string, Partial<FollowFacts>, boolean]>([
    ["a member's live meeting", {}, true],
    ["the meeting the tab runs", { operates: true }, false],
    ["a tab that did not take the meeting over", { operates: true, readOnly: true }, true],
    [
      "a tab whose takeover has started",
      { operates: true, readOnly: true, sessionLive: true },
      false,
    ],
    ["a meeting not started yet", { status: "pending" }, false],
    ["a finished meeting", { status: "done" }, false],
    ["a failed meeting", { status: "error", readOnly: true }, false],
  ])("%s: %s", (_name, facts, follows) => {
    expect(followsLiveMeeting({ ...base, ...facts })).toBe(follows);
  });
});

describe("opensViewer", () => {
  const base: ViewerFacts = {
    status: "uploading",
    operates: false,
    readOnly: false,
    sessionLive: false,
    scheduled: false,
  };
  // Proves who opens the viewer socket: followers of a live meeting, anyone (its operator too)
  // waiting for a scheduled meeting to start.
  it.each<[string, Partial<ViewerFacts>, boolean]>([
    ["a member's live meeting", {}, true],
    ["the live meeting the tab runs", { operates: true }, false],
    ["a scheduled meeting not started, for a member", { status: "pending", scheduled: true }, true],
    [
      "a scheduled meeting not started, for its operator",
      { status: "pending", scheduled: true, operates: true },
      true,
    ],
    ["a meeting not started and not scheduled", { status: "pending" }, false],
    [
      "a scheduled meeting once this tab starts it",
      { status: "pending", scheduled: true, sessionLive: true },
      false,
    ],
    ["a finished scheduled meeting", { status: "done", scheduled: true }, false],
  ])("%s", (_name, facts, opens) => {
    expect(opensViewer({ ...base, ...facts })).toBe(opens);
  });
});

describe("refusalOfCode", () => {
  it.each<[string | null, string | null]>([
    ["participant_blocked", "blocked"],
    ["observe_forbidden", "observeForbidden"],
    ["not_found", null],
    [null, null],
    // Hostile: a code is matched whole, not by its parts.
    ["observe_forbidden ", null],
  ])("%s", (code, refusal) => {
    expect(refusalOfCode(code)).toBe(refusal);
  });
});

const note = (fields: Partial<MeetingNote>): MeetingNote => ({
  id: "n1",
  content: "Agenda",
  elapsed_seconds: 12,
  created_at: "2026-12-17T10:00:00Z",
  created_by: "u1",
  author_name: null,
  ...fields,
});

describe("notes from the socket", () => {
  it.each<[string, Record<string, unknown>, MeetingNote | null]>([
    [
      "the local service's form",
      {
        id: "n1",
        content: "Agenda",
        elapsed_seconds: 12,
        created_at: "2026-12-17T10:00:00Z",
        author_id: "u1",
      },
      note({}),
    ],
    [
      "a numeric id, no time and a named author",
      { id: 7, content: "Agenda", created_by: "u2", author_name: "Lan" },
      note({
        id: "7",
        elapsed_seconds: null,
        created_at: "",
        created_by: "u2",
        author_name: "Lan",
      }),
    ],
    ["no id", { content: "Agenda" }, null],
    ["no content", { id: "n1", content: 3 }, null],
  ])("%s", (_name, live, expected) => {
    expect(noteFromLive(live)).toEqual(expected);
  });

  it.each<[string, ServerFrame, MeetingNote | null]>([
    [
      "a created note",
      { type: "note_created", note: { id: "n1", content: "Agenda" } },
      note({ elapsed_seconds: null, created_at: "", created_by: "" }),
    ],
    ["a frame without a note", { type: "note_created" }, null],
    ["another frame", { type: "participants", note: { id: "n1", content: "x" } }, null],
  ])("noteFromFrame: %s", (_name, frame, expected) => {
    expect(noteFromFrame(frame)).toEqual(expected);
  });

  it("adds live notes to the loaded ones, replacing those with the same id", () => {
    const merged = mergeNotes(
      [note({ id: "a" }), note({ id: "b", content: "old" })],
      [note({ id: "b", content: "new" }), note({ id: "c" })],
    );
    expect(merged.map((n) => [n.id, n.content])).toEqual([
      ["a", "Agenda"],
      ["b", "new"],
      ["c", "Agenda"],
    ]);
  });
});

describe("summaryFromFrame", () => {
  it.each<[string, ServerFrame, ReturnType<typeof summaryFromFrame>]>([
    [
      "a published summary",
      { type: "summary_update", text: "Plan", language: "ja", updated_at: "2026-12-17T10:00:00Z" },
      { text: "Plan", language: "ja", updatedAt: "2026-12-17T10:00:00Z" },
    ],
    [
      "one without time or language",
      { type: "summary_update", text: "Plan" },
      { text: "Plan", language: null, updatedAt: null },
    ],
    ["one without text", { type: "summary_update", language: "en" }, null],
    ["another frame", { type: "note_created", text: "Plan" }, null],
  ])("%s", (_name, frame, expected) => {
    expect(summaryFromFrame(frame)).toEqual(expected);
  });
});

describe("endedMeetingFields", () => {
  it.each<[string, Partial<DoneFrame>, object]>([
    ["a plain end", {}, { status: "done" }],
    [
      "the frame's status, error and duration",
      { status: "error", error_code: 514, duration: 61.5 },
      { status: "error", error_code: 514, duration_seconds: 61.5 },
    ],
    [
      "fields of the wrong kind",
      { status: 3, error_code: "514", duration: "61" },
      { status: "done" },
    ],
  ])("%s", (_name, frame, fields) => {
    expect(endedMeetingFields({ type: "done", ...frame })).toEqual(fields);
  });
});

describe("accessAfterRefusal", () => {
  it.each<[number | null, string | null, string]>([
    [403, "participant_blocked", "blocked"],
    [401, null, "stop"],
    [403, null, "stop"],
    [404, null, "stop"],
    [500, null, "retry"],
    [null, null, "retry"],
  ])("status %s with code %s: %s", (status, code, decision) => {
    expect(accessAfterRefusal(status, code)).toBe(decision);
  });
});
