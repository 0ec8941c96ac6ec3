// The owner's reconnect window: attempts with a growing wait, one at a time, until one succeeds or
// the server's grace runs out. A check that finds the network back can run the next attempt at once.

/** The grace when the ready frame gave none. */
export const DEFAULT_GRACE_SECONDS = 600;

const FIRST_WAITS_MS = [500, 1000, 2000, 4000, 8000];
const LATER_WAIT_MS = 15_000;

/** The wait before attempt `attempt` (counted from 0). */
export function reconnectDelayMs(attempt: number): number {
  return FIRST_WAITS_MS[attempt] ?? LATER_WAIT_MS;
}

/** What one attempt came to: connected (or the session ended) — "finished" — or "retry". */
export type AttemptOutcome = "finished" | "retry";

export type ReconnectWindowOptions = {
  /** How long the server keeps the meeting for this client. */
  graceMs: number;
  /** Runs attempt `attempt`; a rejection counts as "retry". */
  attempt(attempt: number): Promise<AttemptOutcome>;
  /** The deadline passed without a successful attempt. */
  onExpired(): void;
};

export class ReconnectWindow {
  private readonly deadline: number;
  private nextAttempt = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private running = false;
  private ended = false;

  /** Opens the window now and schedules the first attempt. */
  constructor(private readonly options: ReconnectWindowOptions) {
    this.deadline = Date.now() + options.graceMs;
    this.schedule();
  }

  /** When the window closes, in milliseconds since 1970. */
  get deadlineAt(): number {
    return this.deadline;
  }

  /** Whether attempts may still come. */
  get active(): boolean {
    return !this.ended;
  }

  /** Runs the next attempt now instead of waiting; nothing when one is running. */
  runNow(): void {
    if (this.ended || this.running) return;
    this.clearTimer();
    void this.run();
  }

  /** Ends the window without calling back. */
  cancel(): void {
    this.ended = true;
    this.clearTimer();
  }

  private schedule(): void {
    const left = this.deadline - Date.now();
    if (left <= 0) {
      this.expire();
      return;
    }
    const wait = reconnectDelayMs(this.nextAttempt);
    // The window closes at the deadline: a wait that would end later ends there instead.
    this.timer = setTimeout(
      () => {
        this.timer = null;
        if (wait >= left) this.expire();
        else void this.run();
      },
      Math.min(wait, left),
    );
  }

  private async run(): Promise<void> {
    this.running = true;
    const attempt = this.nextAttempt++;
    let outcome: AttemptOutcome;
    try {
      outcome = await this.options.attempt(attempt);
    } catch {
      outcome = "retry";
    }
    this.running = false;
    if (this.ended) return;
    if (outcome === "finished") this.ended = true;
    else this.schedule();
  }

  private expire(): void {
    if (this.ended) return;
    this.ended = true;
    this.options.onExpired();
  }

  private clearTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
