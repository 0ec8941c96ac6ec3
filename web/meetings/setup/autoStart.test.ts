import { beforeEach, describe, expect, it } from "vitest";
import {
  decideAutoStart,
  meetingOperatorId,
  type AutoStartDecision,
  type AutoStartMeeting,
} from "./autoStart";
import { markStopRequested, writeMeetingSetup } from "./meetingSetup";

const now = 1_700_000_000_000;
const user = "u1";

function meeting(fields: Partial<AutoStartMeeting> = {}): AutoStartMeeting {
  return { id: "r1", status: "pending", created_by: user, ...fields };
}

function saveSetup(autoStart: boolean): void {
  writeMeetingSetup("r1", {
    autoStart,
    audioSourceMode: "input_only",
    speechLanguages: ["en"],
    enableTranslation: false,
    translationMode: "one_way",
    ttsEnabled: false,
  });
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});

describe("meetingOperatorId", () => {
  it.each<[string, Partial<AutoStartMeeting>, string]>([
    ["pending with an operator", { status: "pending", live_operator_id: "u2" }, "u2"],
    ["live with an operator", { status: "uploading", live_operator_id: "u2" }, "u2"],
    ["live without an operator", { status: "uploading", live_operator_id: null }, user],
    ["done with an operator", { status: "done", live_operator_id: "u2" }, user],
  ])("%s", (_name, fields, operator) => {
    expect(meetingOperatorId(meeting(fields))).toBe(operator);
  });
});

describe("decideAutoStart", () => {
  const context = { userId: user, startedByPage: false, sessionLive: false, now };

  it.each<[string, Partial<AutoStartMeeting>, boolean, AutoStartDecision]>([
    ["another user operates", { created_by: "u9" }, true, "none"],
    ["the meeting is done", { status: "done" }, true, "none"],
    ["the meeting failed", { status: "error" }, true, "none"],
    ["it was made from a file", { audio_source_mode: "file_upload" }, true, "none"],
    ["the set-up asks for a start", {}, true, "start"],
    ["the set-up does not", {}, false, "none"],
    ["a live meeting was reloaded", { status: "uploading" }, false, "resume"],
    [
      "another tab records it",
      { status: "uploading", live_owner_active: true, live_owner_session_id: "s-other" },
      true,
      "offerTakeover",
    ],
  ])("%s → %s", (_name, fields, autoStart, decision) => {
    saveSetup(autoStart);
    expect(decideAutoStart(meeting(fields), context)).toBe(decision);
  });

  it.each<[string, Partial<AutoStartMeeting>]>([
    ["a new meeting set to start", {}],
    ["a live meeting of another tab", { status: "uploading", live_owner_active: true }],
  ])("leaves %s alone when the page only watches it", (_name, fields) => {
    saveSetup(true);
    expect(decideAutoStart(meeting(fields), { ...context, observe: true })).toBe("none");
  });

  it("resumes when this tab holds the live session the server names", () => {
    sessionStorage.setItem("tavrel.liveSession.r1", "s-mine");
    const live = meeting({
      status: "uploading",
      live_owner_active: true,
      live_owner_session_id: "s-mine",
    });
    expect(decideAutoStart(live, context)).toBe("resume");
  });

  it.each([
    ["the page started it already", { startedByPage: true }],
    ["a session is live", { sessionLive: true }],
  ])("does nothing when %s", (_name, facts) => {
    saveSetup(true);
    expect(decideAutoStart(meeting(), { ...context, ...facts })).toBe("none");
  });

  it.each([
    ["a minute ago", 60_000, "none"],
    ["three minutes ago", 180_000, "resume"],
  ])("after a stop request %s a reload → %s", (_name, age, decision) => {
    markStopRequested("r1", now - age);
    expect(decideAutoStart(meeting({ status: "uploading" }), context)).toBe(decision);
  });
});
