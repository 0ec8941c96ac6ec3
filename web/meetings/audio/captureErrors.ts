// Errors of audio capture and the recording error codes they map to. Browser errors keep their own
// objects; failures of the shared source are remembered so that they get codes of their own.
import { recordingErrors } from "@/api/recordingErrors";

/** A capture failure with a browser-style error name such as "NotReadableError". */
export class CaptureError extends Error {
  /** The constraint that failed, for "OverconstrainedError". */
  readonly constraint?: string;

  constructor(name: string, message: string, constraint?: string) {
    super(message);
    this.name = name;
    if (constraint !== undefined) this.constraint = constraint;
  }
}

const sharedSourceErrors = new WeakSet<object>();

/** `error` marked as a failure of the shared source; a value that is not an object is wrapped. */
export function fromSharedSource(error: unknown): object {
  // Browser errors (DOMException) are kept as they are: their names decide the code.
  const value =
    typeof error === "object" && error !== null ? error : new CaptureError("Error", String(error));
  sharedSourceErrors.add(value);
  return value;
}

/** Whether `error` was marked as a failure of the shared source. */
export function isSharedSourceError(error: unknown): boolean {
  return typeof error === "object" && error !== null && sharedSourceErrors.has(error);
}

const DENIED = ["NotAllowedError", "SecurityError", "PermissionDeniedError"];

const CODES_BY_NAME: ReadonlyArray<readonly [readonly string[], number]> = [
  [["TimeoutError"], recordingErrors.microphoneTimedOut],
  [DENIED, recordingErrors.microphoneDenied],
  [["NotFoundError", "DevicesNotFoundError"], recordingErrors.noMicrophone],
  [["NotReadableError", "AbortError", "TrackStartError"], recordingErrors.audioUnreadable],
  [["OverconstrainedError", "ConstraintNotSatisfiedError"], recordingErrors.inputUnsuitable],
];

const CODES_BY_MESSAGE: ReadonlyArray<readonly [readonly string[], number]> = [
  [
    ["permission denied", "permission was denied", "not allowed by the user agent"],
    recordingErrors.microphoneDenied,
  ],
  [["requested device not found", "no audio input"], recordingErrors.noMicrophone],
  [
    ["could not start audio source", "device is in use", "device in use"],
    recordingErrors.audioUnreadable,
  ],
  [["constraint not satisfied", "could not satisfy constraints"], recordingErrors.inputUnsuitable],
];

function field(error: unknown, key: "name" | "message"): string {
  if (typeof error !== "object" || error === null) return key === "message" ? String(error) : "";
  const value = (error as Record<string, unknown>)[key];
  return typeof value === "string" ? value : "";
}

/** The recording error code (530..537) of a capture failure, or null when none fits. */
export function captureErrorCode(error: unknown): number | null {
  if (error === null || error === undefined) return null;
  const name = field(error, "name");
  if (isSharedSourceError(error)) {
    if (name === "TimeoutError") return recordingErrors.sharingTimedOut;
    return DENIED.includes(name) ? recordingErrors.sharingDenied : recordingErrors.noSharedAudio;
  }
  for (const [names, code] of CODES_BY_NAME) if (names.includes(name)) return code;
  const message = field(error, "message").toLowerCase();
  for (const [parts, code] of CODES_BY_MESSAGE) {
    if (parts.some((part) => message.includes(part))) return code;
  }
  return null;
}
