import { describe, expect, it } from "vitest";
import {
  initialPromptState,
  isCountingDown,
  promptPhase,
  promptReducer,
  shouldRestartByItself,
  type PromptAction,
  type PromptState,
} from "./promptState";
import type { UpdateRelease } from "./updateApi";

const optional: UpdateRelease = { version: "1.1.0", notes: "Fixes", mandatory: false };
const newer: UpdateRelease = { version: "1.1.1", notes: "", mandatory: false };
const required: UpdateRelease = { version: "2.0.0", notes: "", mandatory: true };

const received = (ready: UpdateRelease | null, postponedVersion = ""): PromptAction => ({
  type: "stateReceived",
  state: { busy: false, ready, version: "1.0.9", packageManaged: false },
  postponedVersion,
});

function run(actions: PromptAction[], start: PromptState = initialPromptState(false, "")) {
  return actions.reduce(promptReducer, start);
}

function ticks(count: number): PromptAction[] {
  return Array.from({ length: count }, () => ({ type: "tick" }) as const);
}

describe("update dialog phases", () => {
  // Proves when the dialog is offered, postponed, counts down and fails, action by action.
  it.each<[string, PromptAction[], PromptState["inMeeting"], string]>([
    ["no release", [received(null)], false, "idle"],
    ["a ready release on the first reply", [received(optional)], false, "offered"],
    ["a ready release postponed before", [received(optional, "1.1.0")], false, "idle"],
    ["Later closes it", [received(optional), { type: "postponed" }], false, "idle"],
    [
      "Later on 1.1.0 then 1.1.1 arrives",
      [received(optional), { type: "postponed" }, received(newer, "1.1.0")],
      false,
      "offered",
    ],
    [
      "a mandatory release ignores the postponed version",
      [received(required, "2.0.0")],
      false,
      "countingDown",
    ],
    [
      "Later is refused for a mandatory release",
      [received(required), { type: "postponed" }],
      false,
      "countingDown",
    ],
    ["a meeting hides the release", [received(optional)], true, "idle"],
    ["a mandatory release during a meeting", [received(required)], true, "idle"],
    ["Update now", [received(optional), { type: "restartStarted" }], false, "updating"],
    [
      "a failed restart",
      [received(optional), { type: "restartStarted" }, { type: "restartFailed" }],
      false,
      "failed",
    ],
    [
      "Update now after a failure",
      [
        received(required),
        { type: "restartStarted" },
        { type: "restartFailed" },
        { type: "restartStarted" },
      ],
      false,
      "updating",
    ],
    [
      "Later is ignored while updating",
      [received(optional), { type: "restartStarted" }, { type: "postponed" }],
      false,
      "updating",
    ],
    [
      "an automatic check finds a release",
      [{ type: "checkReceived", ready: newer, postponedVersion: "" }],
      false,
      "offered",
    ],
  ])("%s", (_name, actions, inMeeting, phase) => {
    expect(promptPhase(run(actions, initialPromptState(inMeeting, "")))).toBe(phase);
  });

  // Proves the running version comes from the state reply and an automatic check keeps it.
  it("keeps the running version across automatic checks", () => {
    const state = run([
      received(null),
      { type: "checkReceived", ready: optional, postponedVersion: "" },
    ]);
    expect(state.runningVersion).toBe("1.0.9");
    expect(state.ready).toEqual(optional);
  });
});

describe("mandatory countdown", () => {
  // Proves the count runs from 60 to 0, stops at 0 and asks for one restart there.
  it("counts down to zero and restarts by itself once", () => {
    const shown = run([received(required)]);
    expect(shown.secondsLeft).toBe(60);
    const after59 = run(ticks(59), shown);
    expect(after59.secondsLeft).toBe(1);
    expect(shouldRestartByItself(after59)).toBe(false);
    const atZero = run(ticks(5), after59);
    expect(atZero.secondsLeft).toBe(0);
    expect(shouldRestartByItself(atZero)).toBe(true);
    expect(shouldRestartByItself(promptReducer(atZero, { type: "restartStarted" }))).toBe(false);
  });

  // Proves a meeting pauses the count and that the count starts at 60 again afterwards.
  it("goes back to 60 when a meeting begins", () => {
    const counting = run([received(required), ...ticks(20)]);
    expect(counting.secondsLeft).toBe(40);
    const inMeeting = run([{ type: "meetingChanged", inMeeting: true }, ...ticks(5)], counting);
    expect(isCountingDown(inMeeting)).toBe(false);
    expect(inMeeting.secondsLeft).toBe(60);
    const after = promptReducer(inMeeting, { type: "meetingChanged", inMeeting: false });
    expect(promptPhase(after)).toBe("countingDown");
    expect(after.secondsLeft).toBe(60);
  });

  // Proves a failed restart stops the count until "Update now" is pressed again.
  it("stops after a failed restart", () => {
    const failed = run([
      received(required),
      ...ticks(60),
      { type: "restartStarted" },
      { type: "restartFailed" },
      ...ticks(3),
    ]);
    expect(isCountingDown(failed)).toBe(false);
    expect(failed.secondsLeft).toBe(60);
    expect(shouldRestartByItself(failed)).toBe(false);
  });

  // Proves an optional release never counts.
  it("does not count for an optional release", () => {
    expect(run([received(optional), ...ticks(3)]).secondsLeft).toBe(60);
  });
});
