import { describe, expect, it } from "vitest";
import { barHeightPercent, LevelMeter, levelsFromFrequencyData, silentLevels } from "./levelMeter";
import { FakeAudioContext } from "./testing/fakeMedia";

describe("levels from frequency data", () => {
  // Proves 512 bins at 48 kHz use the first ceil(8000 × 512 / 48000) = 86 bins in 48 groups.
  it("groups the voice band into 48 means", () => {
    const bins = Uint8Array.from({ length: 512 }, (_, i) => (i < 86 ? 255 : 0));
    bins[0] = 0;
    const levels = levelsFromFrequencyData(bins, 48_000);
    expect(levels).toHaveLength(48);
    // Group 0 covers bins [0, 1): the zeroed first bin. Group 1 covers [1, 3).
    expect(levels[0]).toBe(0);
    expect(levels[1]).toBe(1);
    expect(levels.slice(1).every((level) => level === 1)).toBe(true);
  });

  // Proves group bounds floor(t × L / 48) .. max(start + 1, floor((t + 1) × L / 48)).
  it.each([
    // bins (all used, no rate), level of each group t listed
    [[0, 51, 102, 153], { 0: 0, 11: 0, 12: 0.2, 23: 0.2, 24: 0.4, 47: 0.6 }],
    [Array.from({ length: 96 }, (_, i) => (i % 2 ? 255 : 0)), { 0: 0.5, 20: 0.5, 47: 0.5 }],
  ])("bins %j", (bins, expected) => {
    const levels = levelsFromFrequencyData(Uint8Array.from(bins));
    for (const [t, level] of Object.entries(expected))
      expect(levels[Number(t)]).toBeCloseTo(level, 6);
  });

  // Proves no bins give 48 zeros.
  it("gives zeros without bins", () => {
    expect(levelsFromFrequencyData(new Uint8Array(0), 48_000)).toEqual(silentLevels());
    expect(silentLevels()).toEqual(Array(48).fill(0));
  });
});

describe("bar height", () => {
  // Proves round(6 + 94 × clamp((level − 0.25) / 0.6, 0, 1)^1.5) percent.
  it.each([
    [0, 6],
    [0.25, 6],
    [0.4, 18],
    [0.55, 39],
    [0.85, 100],
    [1, 100],
    [-1, 6],
  ])("level %f is %i percent", (level, percent) => {
    expect(barHeightPercent(level)).toBe(percent);
  });
});

describe("level meter", () => {
  /** Animation frames the test runs by hand. */
  function manualFrames() {
    const queued = new Map<number, (time: number) => void>();
    let next = 1;
    return {
      request: (callback: (time: number) => void) => {
        queued.set(next, callback);
        return next++;
      },
      cancel: (handle: unknown) => void queued.delete(handle as number),
      run(time: number) {
        const callbacks = [...queued.values()];
        queued.clear();
        for (const callback of callbacks) callback(time);
      },
      get waiting() {
        return queued.size;
      },
    };
  }

  // Proves readings are throttled to one per 80 ms and stopping rests the meter at zero.
  it("reads at most every 80 ms and rests at zero when stopped", () => {
    const context = new FakeAudioContext();
    const analyser = context.createAnalyser();
    analyser.fftSize = 1024;
    analyser.frequencyData = new Uint8Array(512).fill(255);
    const frames = manualFrames();
    const readings: number[][] = [];
    const meter = new LevelMeter((levels) => readings.push(levels), frames);
    meter.start(analyser as unknown as AnalyserNode);
    for (const time of [0, 16, 33, 79, 80, 120, 161]) frames.run(time);
    expect(readings).toHaveLength(3);
    expect(readings[0]).toEqual(Array(48).fill(1));
    meter.stop();
    expect(frames.waiting).toBe(0);
    expect(readings.at(-1)).toEqual(silentLevels());
  });
});
