// Recording error codes as the page shows them: which code a stored recording shows, whether it
// failed, and the text a session error is shown with.
import { meetingStatus } from "@/api/meetingDetail";
import {
  isCaptureErrorCode,
  recordingErrors,
  type RecordingErrorCode,
} from "@/api/recordingErrors";
import { errorCodeOf, positiveInteger } from "../stream/codedError";
import { handshakeMessages } from "../stream/handshakeMessages";
import type { RecordingTexts } from "./texts";

/** The codes that have a text of their own. */
export const knownErrorCodes: readonly RecordingErrorCode[] = Object.values(recordingErrors);

/** Whether `code` has a text of its own. */
export function isKnownErrorCode(code: number): code is RecordingErrorCode {
  return (knownErrorCodes as readonly number[]).includes(code);
}

/** The fields of a stored recording that decide its error display. */
export type RecordingErrorFields = {
  status?: string | null;
  error_code?: unknown;
  error_message?: string | null;
  auto_finalized_reason?: string | null;
};

function isBlank(value: unknown): boolean {
  return (
    value === undefined || value === null || (typeof value === "string" && value.trim() === "")
  );
}

/**
 * The code a recording shows: 500 when it carries none, 599 when it is not a positive whole number,
 * 502 for a start that was abandoned with 530.
 */
export function displayedErrorCode(recording: RecordingErrorFields): number {
  if (isBlank(recording.error_code)) return recordingErrors.serverRestarted;
  const code = positiveInteger(recording.error_code);
  if (code === null) return recordingErrors.unknown;
  const abandoned = recording.auto_finalized_reason === "start_abandoned";
  if (code === recordingErrors.microphoneDenied && abandoned) return recordingErrors.startAbandoned;
  return code;
}

/** Whether a recording counts as failed. */
export function isFailedRecording(recording: RecordingErrorFields): boolean {
  const reason = recording.auto_finalized_reason;
  return (
    recording.status === meetingStatus.error ||
    !isBlank(recording.error_code) ||
    !isBlank(recording.error_message) ||
    (!isBlank(reason) && reason !== "transcript_inactivity")
  );
}

/** "<code>: <text>", the unknown-code text for a code without one. */
export function codeMessage(code: number, texts: RecordingTexts): string {
  return `${code}: ${isKnownErrorCode(code) ? texts.codes[code] : texts.codes[recordingErrors.unknown]}`;
}

const PERMISSION_MARKERS = ["Permission", "NotAllowed", "denied"];
const NOT_FOUND_MARKERS = ["NotFound", "Requested device not found"];

const handshakeKeys = Object.keys(handshakeMessages) as Array<keyof typeof handshakeMessages>;

/** The capture code (530–537) a session error carries, else null. */
export function captureCodeOf(error: string | null): number | null {
  const code = errorCodeOf(error);
  return isCaptureErrorCode(code) ? code : null;
}

/**
 * The text shown for a session error (a coded error, a known message or any other text). The
 * handshake's refusals come before the permission rule: "…access denied." is not about audio.
 */
export function sessionErrorMessage(error: string, texts: RecordingTexts): string {
  const code = errorCodeOf(error);
  if (code !== null) return codeMessage(code, texts);
  const refusal = handshakeKeys.find((key) => error.startsWith(handshakeMessages[key]));
  if (refusal !== undefined) {
    // What follows the refusal names the addresses tried.
    return texts.handshake[refusal] + error.slice(handshakeMessages[refusal].length);
  }
  if (PERMISSION_MARKERS.some((marker) => error.includes(marker))) return texts.permissionDenied;
  if (NOT_FOUND_MARKERS.some((marker) => error.includes(marker))) return texts.noAudioInput;
  const known = texts.messages[error as keyof RecordingTexts["messages"]];
  if (known !== undefined) return known;
  return error.replace(/soniox/gi, texts.recordingServer);
}
