// What a viewer is told about the host: a note while the host has paused, a short one when the
// host resumes, and a duration that keeps counting between the server's reports.

/** How long "The host resumed the meeting." stays. */
export const RESUMED_NOTE_MS = 4_000;

/** The note to show: "paused" ("The host paused the meeting."), "resumed" or none. */
export type HostNote = "paused" | "resumed" | null;

/**
 * The note after the host's state went from `previous` to `next`. A scheduled meeting shows no
 * pause note; "resumed" is shown for `RESUMED_NOTE_MS` from the change on.
 */
export function hostNote(previous: string | null, next: string, scheduled: boolean): HostNote {
  if (next === "paused") return scheduled ? null : "paused";
  if (previous === "paused" && next === "recording") return "resumed";
  return null;
}

/**
 * The duration to show `nowMs`, given the last reported `duration` (seconds) received at
 * `reportedAtMs`: counting up by whole seconds while the host records, still otherwise.
 */
export function shownDuration(
  duration: number,
  reportedAtMs: number,
  nowMs: number,
  state: string,
): number {
  if (state !== "recording") return duration;
  return duration + Math.max(0, Math.floor((nowMs - reportedAtMs) / 1000));
}
