// Recording error codes: how they travel ("RECORDING_ERROR:<code>"), which code a stored recording
// shows, and the text a session error is shown with.
import { handshakeMessages } from "../stream/handshakeMessages";
import type { RecordingTexts } from "./texts";

/** Prefix of an error that carries a recording error code. */
export const RECORDING_ERROR_PREFIX = "RECORDING_ERROR:";

/** The codes that have a text of their own. */
export const knownErrorCodes = [
  500, 501, 502, 510, 511, 512, 513, 514, 520, 521, 530, 531, 532, 533, 534, 535, 536, 537, 599,
  600, 601, 602, 603,
] as const;

/** A code with a text of its own. */
export type KnownErrorCode = (typeof knownErrorCodes)[number];

/** Whether `code` is a capture failure (530..537): the user fixes the device and resumes. */
export function isCaptureErrorCode(code: unknown): boolean {
  return typeof code === "number" && Number.isInteger(code) && code >= 530 && code <= 537;
}

/** The code shown for a code without a text. */
export const UNKNOWN_ERROR_CODE = 599;

/** The error text carrying `code`. */
export function recordingError(code: number): string {
  return `${RECORDING_ERROR_PREFIX}${code}`;
}

/** A positive whole number given as a number or as its decimal text, else null. */
export function positiveInteger(value: unknown): number | null {
  const number =
    typeof value === "number"
      ? value
      : typeof value === "string" && /^\s*\d+\s*$/.test(value)
        ? Number(value)
        : NaN;
  return Number.isInteger(number) && number > 0 ? number : null;
}

/** The code an error text carries ("RECORDING_ERROR:532" → 532), else null. */
export function errorCodeOf(error: string | null | undefined): number | null {
  if (typeof error !== "string" || !error.startsWith(RECORDING_ERROR_PREFIX)) return null;
  const rest = error.slice(RECORDING_ERROR_PREFIX.length);
  return /^\d+$/.test(rest) ? positiveInteger(rest) : null;
}

/** Whether `code` has a text of its own. */
export function isKnownErrorCode(code: number): code is KnownErrorCode {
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
  if (isBlank(recording.error_code)) return 500;
  const code = positiveInteger(recording.error_code);
  if (code === null) return UNKNOWN_ERROR_CODE;
  if (code === 530 && recording.auto_finalized_reason === "start_abandoned") return 502;
  return code;
}

/** Whether a recording counts as failed. */
export function isFailedRecording(recording: RecordingErrorFields): boolean {
  const reason = recording.auto_finalized_reason;
  return (
    recording.status === "error" ||
    !isBlank(recording.error_code) ||
    !isBlank(recording.error_message) ||
    (!isBlank(reason) && reason !== "transcript_inactivity")
  );
}

/** "<code>: <text>", the unknown-code text for a code without one. */
export function codeMessage(code: number, texts: RecordingTexts): string {
  return `${code}: ${isKnownErrorCode(code) ? texts.codes[code] : texts.codes[UNKNOWN_ERROR_CODE]}`;
}

const PERMISSION_MARKERS = ["Permission", "NotAllowed", "denied"];
const NOT_FOUND_MARKERS = ["NotFound", "Requested device not found"];

const handshakeKeys = Object.keys(handshakeMessages) as Array<keyof typeof handshakeMessages>;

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
