import { describe, expect, it } from "vitest";
import { silentLevels } from "./levelMeter";
import { isSoundless, SilenceWatch } from "./silenceWatch";

const withBar = (level: number) => silentLevels().map((zero, i) => (i === 20 ? level : zero));

describe("silence warning", () => {
  it.each<[string, number[], boolean]>([
    ["the meter at rest", silentLevels(), true],
    ["a faint hiss below any sound", withBar(0.04), true],
    ["one bar of sound", withBar(0.3), false],
    ["speech across the band", silentLevels().map(() => 0.6), false],
    ["no bars", [], true],
  ])("%s is soundless: %s", (_name, levels, soundless) => {
    expect(isSoundless(levels)).toBe(soundless);
  });

  // Proves the warning needs ten seconds of no sound in a row, and that any sound ends it.
  it.each<[string, Array<[number, number[]]>, boolean]>([
    [
      "under ten seconds of silence",
      [
        [0, silentLevels()],
        [9_999, silentLevels()],
      ],
      false,
    ],
    [
      "ten seconds of silence",
      [
        [0, silentLevels()],
        [10_000, silentLevels()],
      ],
      true,
    ],
    [
      "silence broken by a word",
      [
        [0, silentLevels()],
        [6_000, withBar(0.5)],
        [12_000, silentLevels()],
      ],
      false,
    ],
    [
      "a word after the warning",
      [
        [0, silentLevels()],
        [10_000, silentLevels()],
        [10_080, withBar(0.5)],
      ],
      false,
    ],
    [
      "silence again after a word",
      [
        [0, withBar(0.5)],
        [80, silentLevels()],
        [10_080, silentLevels()],
      ],
      true,
    ],
  ])("%s: warns %s", (_name, readings, warns) => {
    const watch = new SilenceWatch();
    const shown = readings.map(([at, levels]) => watch.observe(levels, at));
    expect(shown.at(-1)).toBe(warns);
  });
});
