import { describe, expect, it } from "vitest";
import type { DoneFrame, ServerFrame } from "@/api/speech";
import {
  belongsToSession,
  doneConfirmsCompletion,
  doneFrameFromRecording,
  errorFrameMessage,
  unconfirmedDoneMessage,
  warningFrameMessage,
  type SessionIds,
} from "./frameRules";

const known: SessionIds = { recordingId: "r1", liveSessionId: "s1" };

describe("belongsToSession", () => {
  it.each<[string, Partial<ServerFrame>, SessionIds, boolean]>([
    [
      "keeps a frame naming the session",
      { recording_id: "r1", live_session_id: "s1" },
      known,
      true,
    ],
    ["keeps a frame naming nothing", {}, known, true],
    ["drops another recording", { recording_id: "r2" }, known, false],
    ["drops another live session", { recording_id: "r1", live_session_id: "s2" }, known, false],
    [
      "compares numeric ids as text",
      { recording_id: 7 },
      { recordingId: "7", liveSessionId: null },
      true,
    ],
    [
      "drops another numeric id",
      { recording_id: 8 },
      { recordingId: "7", liveSessionId: null },
      false,
    ],
    [
      "keeps anything before the recording is known",
      { recording_id: "r2" },
      { recordingId: null, liveSessionId: null },
      true,
    ],
    [
      "keeps any session before it is known",
      { live_session_id: "s9" },
      { recordingId: "r1", liveSessionId: null },
      true,
    ],
  ])("%s", (_name, fields, ids, expected) => {
    expect(belongsToSession({ type: "segment", ...fields }, ids)).toBe(expected);
  });
});

describe("error and warning frames", () => {
  it.each<[Partial<ServerFrame>, string]>([
    [{ error_code: 513, message: "boom" }, "RECORDING_ERROR:513"],
    [{ error_code: 0, message: "  Provider failed  " }, "Provider failed"],
    [{ error_code: "513", message: "text code" }, "text code"],
    [{ error_code: 1.5 }, "Could not finalize recording."],
    [{ message: "   " }, "Could not finalize recording."],
  ])("error %j sets %s", (fields, expected) => {
    expect(errorFrameMessage({ type: "error", ...fields })).toBe(expected);
  });

  it.each<[Partial<ServerFrame>, string | null]>([
    [{ error_code: 511, message: "whatever" }, "RECORDING_ERROR:511"],
    [{ message: "Translation STREAMING stopped" }, "Translation STREAMING stopped"],
    [{ message: "using fallback model" }, "using fallback model"],
    [{ message: "recognition for ja is unavailable" }, "recognition for ja is unavailable"],
    [{ message: "upload Failed" }, "upload Failed"],
    [{ message: "slow network" }, null],
    [{}, null],
  ])("warning %j shows %s", (fields, expected) => {
    expect(warningFrameMessage({ type: "warning", ...fields })).toBe(expected);
  });
});

describe("done frames", () => {
  it.each<[string, Partial<DoneFrame>, boolean]>([
    ["done with a recording confirms", { recording_id: "r1", status: "done" }, true],
    [
      "error with a recording confirms",
      { recording_id: "r1", status: "error", error_code: 514 },
      true,
    ],
    ["a numeric recording id confirms", { recording_id: 5, status: "done" }, true],
    ["another status does not", { recording_id: "r1", status: "uploading" }, false],
    ["a missing status does not", { recording_id: "r1" }, false],
    ["a missing recording does not", { status: "done" }, false],
    ["an empty recording id does not", { recording_id: "", status: "done" }, false],
  ])("%s", (_name, fields, expected) => {
    expect(doneConfirmsCompletion({ type: "done", ...fields })).toBe(expected);
  });

  it.each<[Partial<DoneFrame>, string]>([
    [{ status: "pending" }, "Recording finalization was not confirmed by the server."],
    [{ status: "pending", error_code: 513 }, "RECORDING_ERROR:513"],
    [{ error: " disk full " }, "disk full"],
  ])("an unconfirmed done %j shows %s", (fields, expected) => {
    expect(unconfirmedDoneMessage({ type: "done", ...fields })).toBe(expected);
  });

  it.each([
    ["uploading", null],
    ["pending", null],
    [undefined, null],
    ["done", "done"],
    ["error", "error"],
  ])("a recording with status %s gives a done frame with status %s", (status, expected) => {
    const frame = doneFrameFromRecording("r1", {
      status,
      error_code: 514,
      auto_finalized_reason: "owner_disconnected",
      duration_seconds: 42,
    });
    if (expected === null) {
      expect(frame).toBeNull();
    } else {
      expect(frame).toEqual({
        type: "done",
        recording_id: "r1",
        status: expected,
        error_code: 514,
        auto_finalized_reason: "owner_disconnected",
        duration: 42,
      });
      expect(doneConfirmsCompletion(frame!)).toBe(true);
    }
  });
});
