// How the client reads the server's frames: which ones belong to the current session, what an
// "error", a "warning" or a "done" frame means for the user.
import { isFinishedStatus } from "@/api/meetingDetail";
import type { DoneFrame, ServerFrame } from "@/api/speech";
import { recordingError } from "./codedError";

/** The session's ids as far as they are known. */
export type SessionIds = { recordingId: string | null; liveSessionId: string | null };

/** An id as text: strings as they are, finite numbers written out, anything else null. */
export function idText(value: unknown): string | null {
  if (typeof value === "string") return value === "" ? null : value;
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return null;
}

/**
 * Whether a frame belongs to the session: a frame naming another recording or another live
 * session is dropped; each test applies only when both values are known.
 */
export function belongsToSession(frame: ServerFrame, ids: SessionIds): boolean {
  const recordingId = idText(frame.recording_id);
  if (recordingId !== null && ids.recordingId !== null && recordingId !== ids.recordingId) {
    return false;
  }
  const liveSessionId = idText(frame.live_session_id);
  return !(
    liveSessionId !== null &&
    ids.liveSessionId !== null &&
    liveSessionId !== ids.liveSessionId
  );
}

/** A frame's code: a positive whole number, never text. */
function positiveCode(value: unknown): number | null {
  return typeof value === "number" && Number.isInteger(value) && value > 0 ? value : null;
}

/** The error an "error" frame after the handshake sets. */
export function errorFrameMessage(frame: ServerFrame): string {
  const code = positiveCode(frame.error_code);
  if (code !== null) return recordingError(code);
  const message = typeof frame.message === "string" ? frame.message.trim() : "";
  return message !== "" ? message : "Could not finalize recording.";
}

const SHOWN_WARNING = /streaming|fallback|unavailable|failed/i;

/** The error a "warning" frame sets, or null when the warning shows nothing. */
export function warningFrameMessage(frame: ServerFrame): string | null {
  const code = positiveCode(frame.error_code);
  if (code !== null) return recordingError(code);
  const message = typeof frame.message === "string" ? frame.message.trim() : "";
  return message !== "" && SHOWN_WARNING.test(message) ? message : null;
}

/**
 * Whether a "done" frame confirms the end of the meeting: it names a recording and its status
 * is "done" or "error". Anything else leaves the session waiting.
 */
export function doneConfirmsCompletion(frame: DoneFrame): boolean {
  return idText(frame.recording_id) !== null && isFinishedStatus(frame.status);
}

/** The error shown for a "done" frame that does not confirm completion. */
export function unconfirmedDoneMessage(frame: DoneFrame): string {
  const code = positiveCode(frame.error_code);
  if (code !== null) return recordingError(code);
  const carried = [frame.error, frame.message].find((v) => typeof v === "string" && v.trim());
  return typeof carried === "string"
    ? carried.trim()
    : "Recording finalization was not confirmed by the server.";
}

/** The error code of a confirmed "done" frame to show, or null. */
export function doneErrorCode(frame: DoneFrame): number | null {
  return positiveCode(frame.error_code);
}

/** The recording as the backend returns it, as far as a reconnect needs it. */
export type RecordingStatus = {
  id?: unknown;
  status?: unknown;
  error_code?: unknown;
  auto_finalized_reason?: unknown;
  duration_seconds?: unknown;
};

/**
 * The "done" frame that stands for a recording the backend already ended ("done" or "error"),
 * or null while it is still live.
 */
export function doneFrameFromRecording(
  recordingId: string,
  recording: RecordingStatus,
): DoneFrame | null {
  if (!isFinishedStatus(recording.status)) return null;
  return {
    type: "done",
    recording_id: recordingId,
    status: recording.status,
    error_code: recording.error_code ?? null,
    auto_finalized_reason: recording.auto_finalized_reason ?? null,
    duration: recording.duration_seconds ?? null,
  };
}
