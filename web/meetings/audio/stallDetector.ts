// Some inputs get stuck repeating one buffer. Sending that to the speech server would record a
// buzz, so a loud block repeated many times in a row is held back until the audio changes.
import { audioDefaults } from "./audioDefaults";

/** Counts identical loud blocks in a row and says when the input counts as stuck. */
export class StallDetector {
  private previous = new Float32Array(0);
  private previousLength = -1;
  private repeats = 0;

  constructor(
    /** Called once each time the input becomes stuck. */
    private readonly onStall: () => void = () => undefined,
    private readonly repeatLimit: number = audioDefaults.stallRepeatLimit,
  ) {}

  /** Whether the input is stuck after this block. */
  check(block: Float32Array): boolean {
    const repeated =
      this.sameAsPrevious(block) && peakOf(block) >= audioDefaults.stallPeakThreshold;
    this.remember(block);
    if (!repeated) {
      this.repeats = 0;
      return false;
    }
    this.repeats += 1;
    if (this.repeats === this.repeatLimit) this.onStall();
    return this.repeats >= this.repeatLimit;
  }

  private sameAsPrevious(block: Float32Array): boolean {
    if (block.length !== this.previousLength) return false;
    for (let i = 0; i < block.length; i += 1) if (block[i] !== this.previous[i]) return false;
    return true;
  }

  private remember(block: Float32Array): void {
    // One buffer reused across callbacks; it grows only when a longer block arrives.
    if (this.previous.length < block.length) this.previous = new Float32Array(block.length);
    this.previous.set(block);
    this.previousLength = block.length;
  }
}

/** The largest magnitude of the block. */
export function peakOf(block: Float32Array): number {
  let peak = 0;
  for (let i = 0; i < block.length; i += 1) {
    const magnitude = Math.abs(block[i]!);
    if (magnitude > peak) peak = magnitude;
  }
  return peak;
}
