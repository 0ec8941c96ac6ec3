// Ends a session whose audio never starts: armed when the stream starts, disarmed by the first
// frame sent, cancelled by pause, microphone and source changes and teardown. While the speech
// provider reconnects, audio is held rather than sent, so the wait is held too: a meeting that is
// only waiting for the provider is not a meeting without audio.
import { audioDefaults } from "./audioDefaults";
import { pageTimers, type Timers } from "./timers";

/** How the watchdog is built. */
export type AudioStartWatchdogOptions = {
  /** No frame was sent in time; the recorder ends the session with code 532. */
  onExpired(): void;
  timeoutMs?: number;
  timers?: Timers;
};

/** Off, counting down to the expiry, or waiting for the provider before counting again. */
type Wait = { kind: "off" } | { kind: "counting"; handle: unknown } | { kind: "held" };

/** A one-shot timer that the first frame sent disarms. */
export class AudioStartWatchdog {
  private wait: Wait = { kind: "off" };
  private providerAway = false;
  private readonly timers: Timers;

  constructor(private readonly options: AudioStartWatchdogOptions) {
    this.timers = options.timers ?? pageTimers;
  }

  /** Whether the watchdog waits for a first frame (counting or held). */
  get armed(): boolean {
    return this.wait.kind !== "off";
  }

  /** Starts waiting for the first frame (again, if it was already waiting). */
  arm(): void {
    this.cancel();
    if (this.providerAway) this.wait = { kind: "held" };
    else this.count();
  }

  /** The speech provider reconnects: the count stops until it is back. */
  hold(): void {
    this.providerAway = true;
    if (this.wait.kind !== "counting") return;
    this.timers.clearTimeout(this.wait.handle);
    this.wait = { kind: "held" };
  }

  /** The provider is back: a held wait counts again from the start. */
  release(): void {
    this.providerAway = false;
    if (this.wait.kind === "held") this.count();
  }

  /** A binary frame went out: the audio runs. */
  frameSent(): void {
    this.cancel();
  }

  /** Stops waiting without judging. */
  cancel(): void {
    if (this.wait.kind === "counting") this.timers.clearTimeout(this.wait.handle);
    this.wait = { kind: "off" };
  }

  private count(): void {
    const handle = this.timers.setTimeout(() => {
      this.wait = { kind: "off" };
      this.options.onExpired();
    }, this.options.timeoutMs ?? audioDefaults.audioStartTimeoutMs);
    this.wait = { kind: "counting", handle };
  }
}
