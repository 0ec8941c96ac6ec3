// The level meter: 48 bars of the voice band, read from the capture's analyser at most every 80 ms.
import { audioDefaults } from "./audioDefaults";

/** 48 zero levels: the meter at rest. */
export function silentLevels(): number[] {
  return new Array<number>(audioDefaults.levelCount).fill(0);
}

/** The 48 levels (0..1) of one byte frequency reading; bins above 8 kHz are left out. */
export function levelsFromFrequencyData(bins: Uint8Array, sampleRate?: number): number[] {
  const count = audioDefaults.levelCount;
  const used =
    sampleRate && sampleRate > 0
      ? Math.min(bins.length, Math.ceil((audioDefaults.levelMaxHz * bins.length) / sampleRate))
      : bins.length;
  if (used === 0) return silentLevels();
  const levels = new Array<number>(count);
  for (let t = 0; t < count; t += 1) {
    const start = Math.floor((t * used) / count);
    const end = Math.max(start + 1, Math.floor(((t + 1) * used) / count));
    let sum = 0;
    for (let i = start; i < end; i += 1) sum += bins[i]!;
    levels[t] = Math.min(1, Math.max(0, sum / (end - start) / 255));
  }
  return levels;
}

/** Height of one bar in percent of the meter's height. */
export function barHeightPercent(level: number): number {
  const lifted = Math.min(1, Math.max(0, (level - 0.25) / 0.6));
  return Math.round(6 + 94 * lifted ** 1.5);
}

/** Animation frames; tests pass their own. */
export type AnimationFrames = {
  request(callback: (time: number) => void): unknown;
  cancel(handle: unknown): void;
};

const pageFrames: AnimationFrames = {
  request: (callback) => globalThis.requestAnimationFrame(callback),
  cancel: (handle) => globalThis.cancelAnimationFrame(handle as number),
};

/** Reads an analyser on animation frames and hands the levels over. */
export class LevelMeter {
  private handle: unknown = null;
  private lastReadAt = -Infinity;
  private readonly frames: AnimationFrames;

  constructor(
    private readonly onLevels: (levels: number[]) => void,
    frames?: AnimationFrames,
  ) {
    this.frames = frames ?? pageFrames;
  }

  /** Starts reading `analyser`; a running meter moves over to it. */
  start(analyser: AnalyserNode): void {
    this.cancelFrame();
    const bins = new Uint8Array(analyser.frequencyBinCount);
    const sampleRate = analyser.context.sampleRate;
    const onFrame = (time: number): void => {
      if (time - this.lastReadAt >= audioDefaults.levelThrottleMs) {
        this.lastReadAt = time;
        analyser.getByteFrequencyData(bins);
        this.onLevels(levelsFromFrequencyData(bins, sampleRate));
      }
      this.handle = this.frames.request(onFrame);
    };
    this.handle = this.frames.request(onFrame);
  }

  /** Stops reading and resets the levels to zero. */
  stop(): void {
    this.cancelFrame();
    this.lastReadAt = -Infinity;
    this.onLevels(silentLevels());
  }

  private cancelFrame(): void {
    if (this.handle !== null) this.frames.cancel(this.handle);
    this.handle = null;
  }
}
