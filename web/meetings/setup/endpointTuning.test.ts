import { beforeEach, describe, expect, it } from "vitest";
import {
  clampEndpointTuning,
  endpointTuningKey,
  readEndpointTuning,
  writeEndpointTuning,
} from "./endpointTuning";

describe("clampEndpointTuning", () => {
  it.each([
    [
      "inside the ranges",
      { maxEndpointDelayMs: 1200, endpointSensitivity: 0.3, endpointLatencyAdjustmentLevel: 2 },
      [1200, 0.3, 2],
    ],
    [
      "below the ranges",
      { maxEndpointDelayMs: 10, endpointSensitivity: -5, endpointLatencyAdjustmentLevel: -1 },
      [500, -1, 0],
    ],
    [
      "above the ranges",
      { maxEndpointDelayMs: 9999, endpointSensitivity: 3, endpointLatencyAdjustmentLevel: 7 },
      [3000, 1, 3],
    ],
    [
      "rounded",
      {
        maxEndpointDelayMs: 1234.6,
        endpointSensitivity: 0.26,
        endpointLatencyAdjustmentLevel: 1.5,
      },
      [1235, 0.3, 2],
    ],
    [
      "negative zero",
      {
        maxEndpointDelayMs: null,
        endpointSensitivity: -0.04,
        endpointLatencyAdjustmentLevel: null,
      },
      [null, 0, null],
    ],
    [
      "not numbers",
      {
        maxEndpointDelayMs: "900",
        endpointSensitivity: Number.NaN,
        endpointLatencyAdjustmentLevel: Infinity,
      },
      [null, null, null],
    ],
    ["not an object", "fast", [null, null, null]],
  ])("%s", (_name, input, [delay, sensitivity, level]) => {
    const tuning = clampEndpointTuning(input);
    expect(tuning).toEqual({
      maxEndpointDelayMs: delay,
      endpointSensitivity: sensitivity,
      endpointLatencyAdjustmentLevel: level,
    });
    expect(Object.is(tuning.endpointSensitivity, -0)).toBe(false);
  });
});

describe("stored tuning", () => {
  beforeEach(() => localStorage.clear());

  it("is clamped when written and read back as stored", () => {
    const written = writeEndpointTuning({
      maxEndpointDelayMs: 100,
      endpointSensitivity: 0.55,
      endpointLatencyAdjustmentLevel: null,
    });
    expect(written).toEqual({
      maxEndpointDelayMs: 500,
      endpointSensitivity: 0.6,
      endpointLatencyAdjustmentLevel: null,
    });
    expect(JSON.parse(localStorage.getItem(endpointTuningKey) ?? "")).toEqual(written);
    expect(readEndpointTuning()).toEqual(written);
  });

  it.each([
    ["nothing stored", null],
    ["broken JSON", "{maxEndpointDelayMs"],
  ])("reads all null from %s", (_name, stored) => {
    if (stored !== null) localStorage.setItem(endpointTuningKey, stored);
    expect(readEndpointTuning()).toEqual({
      maxEndpointDelayMs: null,
      endpointSensitivity: null,
      endpointLatencyAdjustmentLevel: null,
    });
  });

  it("clamps a hand-edited entry on read", () => {
    localStorage.setItem(
      endpointTuningKey,
      JSON.stringify({ maxEndpointDelayMs: 60000, endpointLatencyAdjustmentLevel: 2.4 }),
    );
    expect(readEndpointTuning()).toEqual({
      maxEndpointDelayMs: 3000,
      endpointSensitivity: null,
      endpointLatencyAdjustmentLevel: 2,
    });
  });
});
