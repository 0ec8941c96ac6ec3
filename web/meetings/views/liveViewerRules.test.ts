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
  summaryFromFrame,
  type FollowFacts,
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
