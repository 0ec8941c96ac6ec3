import { describe, expect, it } from "vitest";
import { hostNote, shownDuration, type HostNote } from "./hostState";

describe("hostNote", () => {
  it.each<[string | null, string, boolean, HostNote]>([
    ["recording", "paused", false, "paused"],
    [null, "paused", false, "paused"],
    ["recording", "paused", true, null],
    ["paused", "recording", false, "resumed"],
    ["paused", "recording", true, "resumed"],
    ["recording", "recording", false, null],
    [null, "recording", false, null],
    ["paused", "stopped", false, null],
  ])("%s to %s (scheduled %s) shows %s", (previous, next, scheduled, note) => {
    expect(hostNote(previous, next, scheduled)).toBe(note);
  });
});

describe("shownDuration", () => {
  it.each([
    [10, 0, 0, "recording", 10],
    [10, 0, 999, "recording", 10],
    [10, 0, 1000, "recording", 11],
    [10, 0, 65_500, "recording", 75],
    [10, 0, 65_500, "paused", 10],
    [10, 5000, 1000, "recording", 10],
  ])(
    "%d s reported at %d ms, shown at %d ms while %s, reads %d s",
    (duration, at, now, state, shown) => {
      expect(shownDuration(duration, at, now, state as string)).toBe(shown);
    },
  );
});
