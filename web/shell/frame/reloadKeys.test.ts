import { describe, expect, it } from "vitest";
import { isMeetingRunning, reloadKeyAction, type ReloadKeyEvent } from "./reloadKeys";

function key(key: string, extra: Partial<ReloadKeyEvent> = {}): ReloadKeyEvent {
  return { key, metaKey: false, ctrlKey: false, altKey: false, repeat: false, ...extra };
}

describe("reloadKeyAction", () => {
  // Proves which presses reload, which are suppressed and which ask first.
  it.each<[string, ReloadKeyEvent, boolean, string]>([
    ["F5 reloads", key("F5"), false, "reload"],
    ["Command+R reloads", key("r", { metaKey: true }), false, "reload"],
    ["Command+Shift+R reloads", key("R", { metaKey: true }), false, "reload"],
    ["Control+R reloads", key("r", { ctrlKey: true }), false, "reload"],
    ["Control+Shift+R reloads", key("R", { ctrlKey: true }), false, "reload"],
    ["Control+Alt+R is left alone", key("r", { ctrlKey: true, altKey: true }), false, "none"],
    ["Control+R in a meeting asks first", key("r", { ctrlKey: true }), true, "confirm"],
    ["plain R is typing", key("r"), false, "none"],
    ["Alt+F5 is left alone", key("F5", { altKey: true }), false, "none"],
    ["Command+Alt+R is left alone", key("r", { metaKey: true, altKey: true }), false, "none"],
    ["a held F5 is ignored", key("F5", { repeat: true }), false, "ignore"],
    [
      "a held F5 in a meeting is ignored without asking",
      key("F5", { repeat: true }),
      true,
      "ignore",
    ],
    ["F5 in a meeting asks first", key("F5"), true, "confirm"],
    ["Command+R in a meeting asks first", key("r", { metaKey: true }), true, "confirm"],
    ["F4 is another key", key("F4"), true, "none"],
  ])("%s", (_name, event, meeting, expected) => {
    expect(reloadKeyAction(event, meeting)).toBe(expected);
  });
});

describe("isMeetingRunning", () => {
  // Proves the open workspace and the four live states count as a meeting; others do not.
  it.each<[boolean, string | null, boolean]>([
    [true, null, true],
    [false, "connecting", true],
    [false, "recording", true],
    [false, "paused", true],
    [false, "finalizing", true],
    [false, "idle", false],
    [false, "done", false],
    [false, null, false],
  ])("visible %s, state %s → %s", (visible, state, expected) => {
    expect(isMeetingRunning(visible, state)).toBe(expected);
  });
});
