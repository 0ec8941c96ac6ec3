// Ends a session whose audio never starts: armed when the stream starts, disarmed by the first
// frame sent, cancelled by pause, microphone and source changes and teardown.
import { audioDefaults } from "./audioDefaults";
import { pageTimers, type Timers } from "./timers";

/** How the watchdog is built. */
export type AudioStartWatchdogOptions = {
  /** No frame was sent in time; the recorder ends the session with code 532. */
  onExpired(): void;
  timeoutMs?: number;
  timers?: Timers;
};

/** A one-shot timer that the first frame sent disarms. */
export class AudioStartWatchdog {
  private handle: unknown = null;
  private readonly timers: Timers;

  constructor(private readonly options: AudioStartWatchdogOptions) {
    this.timers = options.timers ?? pageTimers;
  }

  /** Whether the watchdog waits for a first frame. */
  get armed(): boolean {
    return this.handle !== null;
  }

  /** Starts waiting for the first frame (again, if it was already waiting). */
  arm(): void {
    this.cancel();
    this.handle = this.timers.setTimeout(() => {
      this.handle = null;
      this.options.onExpired();
    }, this.options.timeoutMs ?? audioDefaults.audioStartTimeoutMs);
  }

  /** A binary frame went out: the audio runs. */
  frameSent(): void {
    this.cancel();
  }

  /** Stops waiting without judging. */
  cancel(): void {
    if (this.handle === null) return;
    this.timers.clearTimeout(this.handle);
    this.handle = null;
  }
}
