// The reload shortcut of the desktop window, guarded while a meeting runs.

/** The key fields the shortcut depends on. */
export type ReloadKeyEvent = {
  readonly key: string;
  readonly metaKey: boolean;
  readonly ctrlKey: boolean;
  readonly altKey: boolean;
  readonly repeat: boolean;
};

/**
 * What a key press means: "none" (not the shortcut: leave it alone), "ignore" (a held-down
 * repeat: suppress it and do nothing), "confirm" (ask first, a meeting would be cut off) or
 * "reload".
 */
export type ReloadKeyAction = "none" | "ignore" | "confirm" | "reload";

/** The meeting states that a reload would disconnect. */
export const runningMeetingStates: ReadonlySet<string> = new Set([
  "connecting",
  "recording",
  "paused",
  "finalizing",
]);

/** Whether a meeting is running: the workspace is shown or the active meeting is live. */
export function isMeetingRunning(
  workspaceVisible: boolean,
  activeMeetingState: string | null | undefined,
): boolean {
  return (
    workspaceVisible || (activeMeetingState != null && runningMeetingStates.has(activeMeetingState))
  );
}

/** F5, or R with Command (macOS) or Control (Linux and Windows), without Alt. */
export function isReloadShortcut(event: ReloadKeyEvent): boolean {
  if (event.altKey) return false;
  const withModifier = event.metaKey || event.ctrlKey;
  return event.key === "F5" || (withModifier && event.key.toLowerCase() === "r");
}

/** What to do with a key press, given whether a meeting is running. */
export function reloadKeyAction(event: ReloadKeyEvent, meetingRunning: boolean): ReloadKeyAction {
  if (!isReloadShortcut(event)) return "none";
  if (event.repeat) return "ignore";
  return meetingRunning ? "confirm" : "reload";
}
