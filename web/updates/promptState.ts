// The update dialog's state machine. The dialog offers a ready release unless the user is in a
// meeting or postponed that version; a mandatory release counts down and restarts by itself.
import { updateDefaults } from "./updateDefaults";
import type { UpdateRelease, UpdateState } from "./updateApi";

/** Everything the dialog decides from. */
export type PromptState = {
  /** The last ready release received, or null. */
  readonly ready: UpdateRelease | null;
  /** The last running version received; "" until the first reply. */
  readonly runningVersion: string;
  /** The version the user chose "Later" for; "" when none. */
  readonly postponedVersion: string;
  /** Whether the user is in a meeting. */
  readonly inMeeting: boolean;
  /** Seconds left before a mandatory release restarts by itself. */
  readonly secondsLeft: number;
  /** A restart request is running. */
  readonly updating: boolean;
  /** The last restart request failed. */
  readonly failed: boolean;
};

/** What can happen to the dialog. */
export type PromptAction =
  /** A state reply arrived; `postponedVersion` is the stored value read at that moment. */
  | { type: "stateReceived"; state: UpdateState; postponedVersion: string }
  /** An automatic check answered; only its ready release is kept. */
  | { type: "checkReceived"; ready: UpdateRelease | null; postponedVersion: string }
  | { type: "meetingChanged"; inMeeting: boolean }
  /** "Later", Escape or the backdrop. */
  | { type: "postponed" }
  /** One second of the countdown passed. */
  | { type: "tick" }
  | { type: "restartStarted" }
  | { type: "restartFailed" };

/** The phase shown to the user. */
export type PromptPhase = "idle" | "offered" | "countingDown" | "updating" | "failed";

/** The state before any reply. */
export function initialPromptState(inMeeting: boolean, postponedVersion: string): PromptState {
  return {
    ready: null,
    runningVersion: "",
    postponedVersion,
    inMeeting,
    secondsLeft: updateDefaults.countdownSeconds,
    updating: false,
    failed: false,
  };
}

/** Whether the dialog is open. */
export function isOffered(state: PromptState): boolean {
  const { ready } = state;
  if (ready === null || state.inMeeting) return false;
  return ready.mandatory || ready.version !== state.postponedVersion;
}

/** Whether the mandatory countdown runs. */
export function isCountingDown(state: PromptState): boolean {
  return isOffered(state) && state.ready!.mandatory && !state.failed;
}

/** Whether the countdown has run out and no restart is running yet. */
export function shouldRestartByItself(state: PromptState): boolean {
  return isCountingDown(state) && state.secondsLeft === 0 && !state.updating;
}

/** Whether "Later" (or Escape, or the backdrop) may postpone the shown release. */
export function canPostpone(state: PromptState): boolean {
  return isOffered(state) && !state.ready!.mandatory && !state.updating;
}

/** The phase for display and tests. */
export function promptPhase(state: PromptState): PromptPhase {
  if (!isOffered(state)) return "idle";
  if (state.updating) return "updating";
  if (state.failed) return "failed";
  return isCountingDown(state) ? "countingDown" : "offered";
}

function step(state: PromptState, action: PromptAction): PromptState {
  switch (action.type) {
    case "stateReceived":
      return {
        ...state,
        ready: action.state.ready,
        runningVersion: action.state.version,
        postponedVersion: action.postponedVersion,
      };
    case "checkReceived":
      return { ...state, ready: action.ready, postponedVersion: action.postponedVersion };
    case "meetingChanged":
      return { ...state, inMeeting: action.inMeeting };
    case "postponed":
      return canPostpone(state) ? { ...state, postponedVersion: state.ready!.version } : state;
    case "tick":
      return isCountingDown(state)
        ? { ...state, secondsLeft: Math.max(0, state.secondsLeft - 1) }
        : state;
    case "restartStarted":
      return { ...state, updating: true, failed: false };
    case "restartFailed":
      return { ...state, updating: false, failed: true };
  }
}

/** Applies one action; whenever the countdown stops running it goes back to its start. */
export function promptReducer(state: PromptState, action: PromptAction): PromptState {
  const next = step(state, action);
  if (!isCountingDown(next) && next.secondsLeft !== updateDefaults.countdownSeconds) {
    return { ...next, secondsLeft: updateDefaults.countdownSeconds };
  }
  return next;
}
