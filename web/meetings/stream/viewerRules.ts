// The viewer socket's fixed rules: its address, its own close codes, the waits between retries and
// the order of the notes it receives.
import type { LiveNote } from "@/api/speech";

/** Close codes the client uses when it closes a viewer socket itself. */
export const VIEWER_CLOSES = {
  readyTimeout: { code: 4000, reason: "Viewer ready timeout" },
  heartbeatTimeout: { code: 4001, reason: "Viewer heartbeat timeout" },
  unexpectedRecording: { code: 4002, reason: "Unexpected recording" },
} as const;

/** Close codes and reasons the server uses to turn a viewer away. */
export const SERVER_CLOSES = {
  /** With reason "participant_blocked": the user is blocked; otherwise access must be checked. */
  accessDenied: 4003,
  /** The meeting (a group call) no longer exists. */
  notFound: 4004,
  /** The user may not observe this meeting anonymously. */
  observeForbidden: 4013,
  blockedReason: "participant_blocked",
} as const;

/** The viewer's path and query for a recording. */
export function viewerSocketPath(recordingId: string, token: string, observe: boolean): string {
  const path = `/api/v1/ws/recordings/${encodeURIComponent(recordingId)}/viewer`;
  return `${path}?token=${encodeURIComponent(token)}${observe ? "&observe=1" : ""}`;
}

/** The wait before retry `retry` (from 0): 1.5, 3, 6, then 10 seconds. */
export function viewerRetryDelayMs(retry: number): number {
  return Math.min(10_000, 1500 * 2 ** Math.min(retry, 3));
}

function elapsed(note: LiveNote): number | null {
  const value = note.elapsed_seconds;
  return typeof value === "number" && Number.isFinite(value) ? value : null;
}

function createdAt(note: LiveNote): string {
  return typeof note.created_at === "string" ? note.created_at : "";
}

/** Notes by `elapsed_seconds`, those without it last; ties by `created_at`. */
export function sortNotes(notes: unknown): LiveNote[] {
  if (!Array.isArray(notes)) return [];
  return notes
    .filter((note): note is LiveNote => typeof note === "object" && note !== null)
    .sort((a, b) => {
      const [ea, eb] = [elapsed(a), elapsed(b)];
      if (ea !== eb) {
        if (ea === null) return 1;
        if (eb === null) return -1;
        return ea - eb;
      }
      return createdAt(a).localeCompare(createdAt(b));
    });
}
