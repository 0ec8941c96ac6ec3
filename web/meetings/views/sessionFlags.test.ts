import { describe, expect, it } from "vitest";
import type { Meeting } from "@/api/meetingDetail";
import { sessionFlags, type SessionFacts, type SessionFlags } from "./sessionFlags";

const meeting: Meeting = { id: "m1", project_id: "p1", name: "Weekly", status: "pending" };
const owner: SessionFacts = {
  meeting: { ...meeting, created_by: "u1" },
  userId: "u1",
  observe: false,
  recorderState: "idle",
  readOnly: false,
  takeoverOffered: false,
  endPath: "none",
};
const liveMeeting = { ...owner.meeting, status: "uploading" as const };
const doneMeeting = { ...owner.meeting, status: "done" as const };

describe("sessionFlags", () => {
  // Proves who may do what and what shows, case by case; each row names the flags it pins down.
  it.each<[string, Partial<SessionFacts>, Partial<SessionFlags>]>([
    [
      "the owner opens a meeting not started",
      {},
      { operates: true, manages: true, live: false, startButton: "start", viewer: false },
    ],
    [
      "the owner opens a meeting being made from an audio file",
      {
        meeting: {
          ...owner.meeting,
          status: "processing_audio",
          audio_source_mode: "file_upload",
        },
      },
      { operates: true, startButton: null, summarySwitch: false },
    ],
    [
      "the owner records",
      { meeting: liveMeeting, recorderState: "recording", endPath: "endDialog" },
      {
        live: true,
        meetingLive: true,
        awake: true,
        level: true,
        clock: "session",
        startButton: null,
        pauseButton: true,
        continueButton: false,
        endButton: true,
        summaryOwner: true,
        summaryLive: true,
        shownState: "recording",
      },
    ],
    [
      "the owner paused",
      { meeting: liveMeeting, recorderState: "paused" },
      { pauseButton: false, continueButton: true, level: false, summaryLive: true },
    ],
    [
      "the session still connects",
      { meeting: liveMeeting, recorderState: "connecting" },
      { live: true, summaryLive: false, startButton: null, clock: "session" },
    ],
    [
      "another member opens a live meeting",
      { meeting: { ...liveMeeting, created_by: "u2" } },
      {
        operates: false,
        manages: false,
        following: true,
        viewer: true,
        awake: true,
        clock: "viewer",
        startButton: null,
        summaryOwner: false,
      },
    ],
    [
      "the owner watches without taking over",
      { meeting: liveMeeting, observe: true },
      { operates: false, manages: true, following: true, startButton: null },
    ],
    [
      "the creator while someone else operates",
      { meeting: { ...liveMeeting, live_operator_id: "u2" } },
      { operates: false, manages: true, following: true },
    ],
    [
      "another tab took the meeting over",
      { meeting: liveMeeting, readOnly: true },
      {
        supersededBanner: true,
        moveHereButton: true,
        following: true,
        summaryOwner: false,
        startButton: null,
      },
    ],
    [
      "the takeover is offered",
      { meeting: liveMeeting, takeoverOffered: true },
      { startButton: null, supersededBanner: false },
    ],
    [
      "a finished meeting",
      { meeting: doneMeeting },
      {
        finished: true,
        startButton: "resume",
        summarySwitch: false,
        meetingLive: false,
        shownState: "done",
      },
    ],
    [
      "a finished meeting read only",
      { meeting: doneMeeting, readOnly: true },
      { supersededBanner: true, moveHereButton: false },
    ],
    [
      "a meeting whose audio could not be captured",
      { meeting: { ...owner.meeting, status: "error", error_code: 532 } },
      { startButton: "resume", shownState: "failed" },
    ],
    [
      "a meeting that failed otherwise",
      { meeting: { ...owner.meeting, status: "error", error_code: 510 } },
      { startButton: null, finished: true },
    ],
    [
      "an uploaded meeting",
      { meeting: { ...doneMeeting, audio_source_mode: "file_upload" } },
      { startButton: null, summarySwitch: false },
    ],
    [
      "a scheduled meeting not started",
      { meeting: { ...owner.meeting, scheduled: true } },
      { viewer: true, following: false, startButton: "start", summarySwitch: true },
    ],
    [
      "a scheduled meeting finished",
      { meeting: { ...doneMeeting, scheduled: true, status: "error", error_code: 510 } },
      { startButton: "resume" },
    ],
    ["the end waits for a stopped session", { endPath: "forceEnd" }, { endButton: true }],
  ])("%s", (_name, facts, expected) => {
    expect(sessionFlags({ ...owner, ...facts })).toMatchObject(expected);
  });
});
