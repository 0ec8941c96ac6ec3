// The error codes of a recording: what the service stores in a meeting's `error_code` and sends in
// its error frames, and what the client reports when a start fails (530–537).

/** The codes by name. */
export const recordingErrors = {
  serverRestarted: 500,
  connectionLost: 501,
  startAbandoned: 502,
  serverAuthFailed: 510,
  serverUnavailable: 511,
  serverTimedOut: 512,
  serverFailed: 513,
  usageExhausted: 514,
  fileUnprocessable: 520,
  fileTimedOut: 521,
  microphoneDenied: 530,
  noMicrophone: 531,
  audioUnreadable: 532,
  inputUnsuitable: 533,
  microphoneTimedOut: 534,
  sharingDenied: 535,
  sharingTimedOut: 536,
  noSharedAudio: 537,
  unknown: 599,
  timeLimitReached: 600,
  meetingInProgress: 601,
  heldElsewhere: 602,
  holderTooOld: 603,
} as const;

/** A code with a name (and a text of its own). */
export type RecordingErrorCode = (typeof recordingErrors)[keyof typeof recordingErrors];

/** Whether `code` is a capture failure (530..537): the user fixes the device and resumes. */
export function isCaptureErrorCode(code: unknown): boolean {
  return (
    typeof code === "number" &&
    Number.isInteger(code) &&
    code >= recordingErrors.microphoneDenied &&
    code <= recordingErrors.noSharedAudio
  );
}
