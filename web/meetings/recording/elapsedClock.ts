// Recorded time of a session: seconds accumulated while paused or between connections, plus the
// running stretch since counting last resumed, on a monotonic clock so wall-clock jumps do not
// show.

/** A monotonic time in milliseconds. */
export type MonotonicNow = () => number;

const defaultNow: MonotonicNow = () => performance.now();

export class ElapsedClock {
  private accumulated = 0;
  private runningSince: number | null = null;

  constructor(private readonly now: MonotonicNow = defaultNow) {}

  /** Whether time is counting. */
  get running(): boolean {
    return this.runningSince !== null;
  }

  /** Replaces the accumulated seconds (the server's duration); a running stretch restarts now. */
  set(seconds: number): void {
    this.accumulated = Math.max(0, seconds);
    if (this.runningSince !== null) this.runningSince = this.now();
  }

  /** Starts counting from now; no effect while counting. */
  start(): void {
    if (this.runningSince === null) this.runningSince = this.now();
  }

  /** Stops counting and keeps the time counted. */
  stop(): void {
    if (this.runningSince === null) return;
    this.accumulated += (this.now() - this.runningSince) / 1000;
    this.runningSince = null;
  }

  /** Whole seconds shown. */
  seconds(): number {
    const running = this.runningSince === null ? 0 : (this.now() - this.runningSince) / 1000;
    return Math.floor(this.accumulated + running);
  }
}
