import { describe, expect, it, vi } from "vitest";
import { StallDetector } from "./stallDetector";

const loud = Float32Array.from({ length: 64 }, (_, i) => Math.sin(i) * 0.5);
const quiet = Float32Array.from({ length: 64 }, (_, i) => (i % 2 ? 0.009 : -0.009));
const silence = new Float32Array(64);

/** The detector's verdict for each block in turn. */
function verdicts(blocks: Float32Array[]): { stalled: boolean[]; warnings: number } {
  const onStall = vi.fn();
  const detector = new StallDetector(onStall);
  return {
    stalled: blocks.map((block) => detector.check(block)),
    warnings: onStall.mock.calls.length,
  };
}

describe("stall detector", () => {
  // Proves the first block and seven repeats pass and the eighth repeat on is held.
  it("holds a loud block repeated eight times until the audio changes", () => {
    const other = loud.map((v) => v * 0.9);
    const { stalled, warnings } = verdicts([...Array(11).fill(loud), other, loud]);
    expect(stalled).toEqual([
      false,
      false,
      false,
      false,
      false,
      false,
      false,
      false,
      true,
      true,
      true,
      false,
      false,
    ]);
    expect(warnings).toBe(1);
  });

  // Proves silence and near silence (peak under 0.01) never count as stuck.
  it.each([
    ["silence", silence],
    ["quiet", quiet],
  ])("never holds repeated %s", (_, block) => {
    const { stalled, warnings } = verdicts(Array(20).fill(block));
    expect(stalled.some(Boolean)).toBe(false);
    expect(warnings).toBe(0);
  });

  // Proves a copy of the previous block counts, not only the same buffer object, and a length
  // change breaks the run.
  it("compares samples, not buffers", () => {
    const copies = Array.from({ length: 9 }, () => Float32Array.from(loud));
    expect(verdicts(copies).stalled.at(-1)).toBe(true);
    const shorter = loud.slice(0, 32);
    expect(
      verdicts([...Array(5).fill(loud), shorter, ...Array(4).fill(loud)]).stalled.some(Boolean),
    ).toBe(false);
  });

  // Proves a second stall after new audio warns again.
  it("warns once per stall", () => {
    const other = loud.map((v) => -v);
    expect(verdicts([...Array(10).fill(loud), other, ...Array(10).fill(loud)]).warnings).toBe(2);
  });
});
