import { describe, expect, it } from "vitest";
import { frameSampleCount, resampleTo16k, toInt16 } from "./pcm";

function ramp(length: number): Float32Array {
  return Float32Array.from({ length }, (_, i) => i / length);
}

describe("frame size", () => {
  // Proves the frame is 16 samples per millisecond, never below 160 samples.
  it.each([
    [60, 960],
    [20, 320],
    [5, 160],
    [0, 160],
    [100, 1600],
    [30.03, 480],
  ])("%f ms gives %i samples", (ms, samples) => {
    expect(frameSampleCount(ms)).toBe(samples);
  });
});

describe("resampling to 16 kHz", () => {
  // Proves the output length floor(n / ratio) for the rates web views run at.
  it.each([
    [48_000, 4096, 1365],
    [44_100, 4096, 1486],
    [16_000, 4096, 4096],
    [32_000, 3, 1],
    [8_000, 10, 20],
  ])("%i Hz, %i samples give %i", (rate, n, out) => {
    expect(resampleTo16k(ramp(n), rate)).toHaveLength(out);
  });

  // Proves each output sample is the mean of the input samples its box covers.
  it("averages whole boxes at 48 kHz", () => {
    const input = Float32Array.from([0.3, 0.6, 0.9, -1, 0, 1, 0.5]);
    expect(Array.from(resampleTo16k(input, 48_000))).toEqual([
      expect.closeTo(0.6, 6),
      expect.closeTo(0, 6),
    ]);
  });

  // Proves boxes of 2.75625 samples at 44.1 kHz start and end at floor(i × ratio).
  it("uses uneven boxes at 44.1 kHz", () => {
    const input = Float32Array.from([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    // Boxes: [0,2) [2,5) [5,8) [8,11); the twelfth sample waits for no box.
    expect(Array.from(resampleTo16k(input, 44_100))).toEqual([1.5, 4, 7, 10]);
  });

  // Proves below 16 kHz each output sample repeats the input sample it falls in.
  it("repeats samples when the input rate is lower", () => {
    expect(Array.from(resampleTo16k(Float32Array.from([0.25, 0.5]), 8_000))).toEqual([
      0.25, 0.25, 0.5, 0.5,
    ]);
  });

  // Proves a 16 kHz block passes through untouched.
  it("passes 16 kHz through", () => {
    const block = ramp(10);
    expect(resampleTo16k(block, 16_000)).toBe(block);
  });
});

describe("16-bit conversion", () => {
  // Proves clamping, the two scales and the dropped fraction.
  it.each([
    [0, 0],
    [1, 32767],
    [-1, -32768],
    [2, 32767],
    [-3, -32768],
    [0.5, 16383],
    [-0.5, -16384],
    [0.00002, 0],
    [-0.00004, -1],
    [-0.00002, 0],
  ])("%f becomes %i", (sample, value) => {
    expect(toInt16(Float32Array.of(sample))[0]).toBe(value);
  });
});
