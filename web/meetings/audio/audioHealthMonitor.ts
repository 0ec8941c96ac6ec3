// Watches that the capture keeps giving audio during a session and asks for a microphone
// recovery when it does not, a few times in a row at most.
import { audioDefaults } from "./audioDefaults";
import { pageTimers, type Timers } from "./timers";

/** What the monitor reads of the capture on each tick. */
export type AudioHealthReading = {
  /** The microphone track's ready state; null when there is no track. */
  trackState: MediaStreamTrackState | null;
  muted: boolean;
  contextState: AudioContextState | string;
  /** Processor callbacks counted so far. */
  framesProcessed: number;
};

/** Why the capture looks unhealthy. */
export type AudioHealthProblem = "track_ended" | "no_frames" | "track_muted" | `context_${string}`;

/** The first problem of the reading, or null when healthy. `previousFrames` is null on a first tick. */
export function classifyAudioHealth(
  reading: AudioHealthReading,
  previousFrames: number | null,
): AudioHealthProblem | null {
  if (reading.trackState !== "live") return "track_ended";
  if (reading.contextState !== "running") return `context_${reading.contextState}`;
  if (previousFrames !== null && reading.framesProcessed === previousFrames) return "no_frames";
  if (reading.muted) return "track_muted";
  return null;
}

/** Whether a recovery for this problem must open a new microphone track even if the old is live. */
export function forcesNewTrack(problem: AudioHealthProblem): boolean {
  return problem === "track_muted" || problem === "no_frames";
}

/** What the monitor asks of the recorder. */
export type AudioHealthMonitorOptions = {
  /** The capture's state now, or null when there is no capture. */
  read(): AudioHealthReading | null;
  /** True while paused, stopping, finalizing, changing the microphone or reconnecting. */
  skip(): boolean;
  /** Starts a microphone recovery. */
  recover(problem: AudioHealthProblem, forceNewTrack: boolean): void;
  timers?: Timers;
};

/** Checks the capture every 3 seconds while started. */
export class AudioHealthMonitor {
  private handle: unknown = null;
  private previousFrames: number | null = null;
  private attempts = 0;
  private lastAttemptAt: number | null = null;
  private readonly timers: Timers;

  constructor(private readonly options: AudioHealthMonitorOptions) {
    this.timers = options.timers ?? pageTimers;
  }

  start(): void {
    this.stop();
    this.handle = this.timers.setInterval(() => this.tick(), audioDefaults.healthTickMs);
  }

  stop(): void {
    if (this.handle !== null) this.timers.clearInterval(this.handle);
    this.handle = null;
    this.previousFrames = null;
    this.attempts = 0;
    this.lastAttemptAt = null;
  }

  /** One check; the interval calls it. */
  tick(): void {
    const reading = this.options.skip() ? null : this.options.read();
    if (!reading) {
      // Frames do not flow while skipped; the next tick must not take that for a stall.
      this.previousFrames = null;
      return;
    }
    const problem = classifyAudioHealth(reading, this.previousFrames);
    this.previousFrames = reading.framesProcessed;
    if (!problem) {
      this.attempts = 0;
      return;
    }
    const now = this.timers.now();
    const rested =
      this.lastAttemptAt === null || now - this.lastAttemptAt >= audioDefaults.healthRetryGapMs;
    if (this.attempts >= audioDefaults.healthAttemptLimit || !rested) return;
    this.attempts += 1;
    this.lastAttemptAt = now;
    this.options.recover(problem, forcesNewTrack(problem));
  }
}
