import { describe, expect, it } from "vitest";
import { supportedLanguages } from "@/i18n";
import {
  captureCodeOf,
  codeMessage,
  displayedErrorCode,
  isFailedRecording,
  knownErrorCodes,
  sessionErrorMessage,
  type RecordingErrorFields,
} from "./errorCodes";
import { errorCodeOf, recordingError } from "../stream/codedError";
import { recordingTexts, sessionMessages } from "./texts";

const en = recordingTexts.en;

describe("recording error text", () => {
  // Proves the code round-trips through its text and that look-alikes carry no code.
  it.each<[string | null, number | null]>([
    [recordingError(532), 532],
    ["RECORDING_ERROR:602", 602],
    ["RECORDING_ERROR:", null],
    ["RECORDING_ERROR:0", null],
    ["RECORDING_ERROR:-5", null],
    ["RECORDING_ERROR:53x", null],
    ["recording_error:532", null],
    ["Could not start recording", null],
    [null, null],
  ])("%s carries %s", (text, code) => {
    expect(errorCodeOf(text)).toBe(code);
  });
});

describe("displayed code of a recording", () => {
  // Proves blank → 500, malformed → 599, an abandoned start → 502, any other code as it is.
  it.each<[string, RecordingErrorFields, number]>([
    ["missing", {}, 500],
    ["null", { error_code: null }, 500],
    ["blank text", { error_code: "  " }, 500],
    ["zero", { error_code: 0 }, 599],
    ["negative", { error_code: -3 }, 599],
    ["fraction", { error_code: 5.5 }, 599],
    ["word", { error_code: "oops" }, 599],
    ["numeric text", { error_code: "514" }, 514],
    ["plain code", { error_code: 530 }, 530],
    ["abandoned start", { error_code: 530, auto_finalized_reason: "start_abandoned" }, 502],
    ["abandoned other code", { error_code: 531, auto_finalized_reason: "start_abandoned" }, 531],
    ["unknown code kept", { error_code: 777 }, 777],
  ])("%s", (_name, recording, code) => {
    expect(displayedErrorCode(recording)).toBe(code);
  });

  // Proves an unknown code is shown with the unknown-error text but its own number.
  it("shows an unknown code with the 599 text", () => {
    expect(codeMessage(777, en)).toBe("777: An unknown recording error occurred.");
  });
});

describe("failed recording", () => {
  it.each<[string, RecordingErrorFields, boolean]>([
    ["done", { status: "done" }, false],
    ["error status", { status: "error" }, true],
    ["code", { status: "done", error_code: 501 }, true],
    ["message", { status: "done", error_message: "boom" }, true],
    ["blank message", { status: "done", error_message: " " }, false],
    ["inactivity end", { status: "done", auto_finalized_reason: "transcript_inactivity" }, false],
    ["other end", { status: "done", auto_finalized_reason: "start_abandoned" }, true],
  ])("%s → %s", (_name, recording, failed) => {
    expect(isFailedRecording(recording)).toBe(failed);
  });
});

describe("session error message", () => {
  // Proves the order of the rules: code first, then permission, then missing input, then as is.
  it.each<[string, string]>([
    [
      "RECORDING_ERROR:514",
      "514: The recording server usage limit has been exhausted. Contact an administrator to add more capacity before continuing the meeting.",
    ],
    ["RECORDING_ERROR:9999", "9999: An unknown recording error occurred."],
    [
      "NotAllowedError: Permission denied",
      "Audio permission was denied. Allow input access in the browser and try again.",
    ],
    [
      "access denied by user",
      "Audio permission was denied. Allow input access in the browser and try again.",
    ],
    [
      "NotFoundError",
      "No audio input was found. Connect a microphone or virtual audio device and try again.",
    ],
    [
      "Requested device not found",
      "No audio input was found. Connect a microphone or virtual audio device and try again.",
    ],
    [
      "Soniox stream closed; SONIOX retry",
      "Recording server stream closed; Recording server retry",
    ],
    ["Plain failure", "Plain failure"],
    // The handshake's refusal names "denied" but is not about audio.
    ["Project not found or access denied.", "Project not found or access denied."],
    [
      "Project not found or access denied. Tried: ws://127.0.0.1:8002/api/v1/ws/live/p?token=…",
      "Project not found or access denied. Tried: ws://127.0.0.1:8002/api/v1/ws/live/p?token=…",
    ],
    [
      "Authentication failed — token expired, please refresh the page. Tried: ws://a, ws://b",
      "Authentication failed — token expired, please refresh the page. Tried: ws://a, ws://b",
    ],
    // Hostile: the refusal's words inside another text do not count as a refusal.
    [
      "Microphone: Project not found or access denied.",
      "Audio permission was denied. Allow input access in the browser and try again.",
    ],
  ])("%s", (error, shown) => {
    expect(sessionErrorMessage(error, en)).toBe(shown);
  });

  // Proves the session's own messages are shown in the page's language.
  it("translates the session's own messages", () => {
    expect(sessionErrorMessage(sessionMessages.notAuthenticated, recordingTexts.vi)).toBe(
      "Chưa xác thực",
    );
    expect(sessionErrorMessage(sessionMessages.finalizationNotConfirmed, en)).toBe(
      "Recording finalization was not confirmed by the server.",
    );
  });

  // Proves the refusal is shown in the page's language with the addresses that were tried.
  it("translates the handshake's refusal and keeps the addresses tried", () => {
    expect(
      sessionErrorMessage("Project not found or access denied. Tried: ws://a", recordingTexts.vi),
    ).toBe("Không tìm thấy dự án hoặc quyền truy cập bị từ chối. Tried: ws://a");
  });

  // Proves no language lacks a code text or leaves one empty.
  it.each(supportedLanguages)("%s has a text for every code", (language) => {
    for (const code of knownErrorCodes) {
      expect(recordingTexts[language].codes[code].trim()).not.toBe("");
    }
  });

  it("gives 537 the picker label in straight quotes", () => {
    expect(en.codes[537]).toBe(
      'No system audio yet. Click Resume meeting, then turn on "Share with system audio" in the share picker before clicking Share.',
    );
  });
});

describe("capture code of a session error", () => {
  // Proves only the capture codes link to the microphone help; other errors and texts do not.
  it.each<[string | null, number | null]>([
    [recordingError(530), 530],
    [recordingError(532), 532],
    [recordingError(537), 537],
    [recordingError(529), null],
    [recordingError(601), null],
    ["Could not start recording", null],
    ["RECORDING_ERROR:53x", null],
    [null, null],
  ])("%s → %s", (error, code) => {
    expect(captureCodeOf(error)).toBe(code);
  });
});
