import { describe, expect, it } from "vitest";
import type { Meeting } from "@/api/meetingDetail";
import type { RecorderState } from "../recording/recorderTypes";
import { meetingEnding, shownStateLabel, type MeetingEnding } from "./meetingFailure";

type Fields = Pick<Meeting, "status" | "error_code" | "error_message" | "auto_finalized_reason">;

describe("how a finished meeting ended", () => {
  // Proves which finished meetings say how they ended, with the shown code and the named reason.
  it.each<[string, Fields, MeetingEnding | null]>([
    ["a meeting that simply ended", { status: "done" }, null],
    ["a live meeting with a code", { status: "uploading", error_code: 514 }, null],
    ["a start that failed", { status: "error", error_code: 532 }, { code: 532, reason: null }],
    ["a failure without a code", { status: "error" }, { code: 500, reason: null }],
    [
      "an ended meeting with a code",
      { status: "done", error_code: 514 },
      { code: 514, reason: null },
    ],
    [
      "an ended meeting with only a message",
      { status: "done", error_message: "Provider gone" },
      { code: 500, reason: null },
    ],
    [
      "a start abandoned with 530",
      { status: "error", error_code: 530, auto_finalized_reason: "start_abandoned" },
      { code: 502, reason: "start_abandoned" },
    ],
    [
      "15 minutes without transcript",
      { status: "done", auto_finalized_reason: "transcript_inactivity" },
      { code: null, reason: "transcript_inactivity" },
    ],
    [
      "a host who stayed away",
      { status: "done", auto_finalized_reason: "owner_disconnected" },
      { code: null, reason: "owner_disconnected" },
    ],
    // Hostile values from the backend.
    [
      "an unknown reason",
      { status: "done", auto_finalized_reason: "<b>gone</b>" },
      { code: null, reason: "other" },
    ],
    [
      "a blank reason and message",
      { status: "done", auto_finalized_reason: " ", error_message: "" },
      null,
    ],
    [
      "a code that is not a number",
      { status: "error", error_code: "x" as unknown as number },
      { code: 599, reason: null },
    ],
  ])("%s", (_name, meeting, ending) => {
    expect(meetingEnding(meeting)).toEqual(ending);
  });
});

describe("the state the page names", () => {
  // Proves a failed meeting never reads "Completed", while the session's own states still show.
  it.each<[string, boolean, RecorderState, Fields, string]>([
    ["a running session", true, "recording", { status: "uploading" }, "recording"],
    [
      "a session saving",
      true,
      "finalizing",
      { status: "uploading", error_code: 514 },
      "finalizing",
    ],
    ["audio that never started", false, "done", { status: "error", error_code: 532 }, "failed"],
    ["a start that failed", false, "idle", { status: "error", error_code: 530 }, "failed"],
    ["a session that just ended", false, "done", { status: "uploading" }, "done"],
    ["a loaded finished meeting", false, "idle", { status: "done" }, "done"],
    [
      "an ended meeting quiet for 15 minutes",
      false,
      "done",
      { status: "done", auto_finalized_reason: "transcript_inactivity" },
      "done",
    ],
    [
      "an ended meeting whose host stayed away",
      false,
      "idle",
      { status: "done", auto_finalized_reason: "owner_disconnected" },
      "failed",
    ],
    ["a meeting not started", false, "idle", { status: "pending" }, "other"],
    ["a live meeting followed", false, "idle", { status: "uploading" }, "recording"],
  ])("%s", (_name, live, recorderState, meeting, label) => {
    expect(shownStateLabel({ live, recorderState, meeting })).toBe(label);
  });
});
