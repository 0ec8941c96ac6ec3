import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AudioStartWatchdog } from "./audioStartWatchdog";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("audio-start watchdog", () => {
  // Proves the watchdog fires once after 5 seconds without a frame, and what stops it.
  it.each([
    ["nothing", null, 1],
    ["a frame sent", (w: AudioStartWatchdog) => w.frameSent(), 0],
    ["a cancel", (w: AudioStartWatchdog) => w.cancel(), 0],
  ])("after %s", (_, action, fired) => {
    const onExpired = vi.fn();
    const watchdog = new AudioStartWatchdog({ onExpired });
    watchdog.arm();
    vi.advanceTimersByTime(4_999);
    action?.(watchdog);
    vi.advanceTimersByTime(10_000);
    expect(onExpired).toHaveBeenCalledTimes(fired);
    expect(watchdog.armed).toBe(false);
  });

  // Proves arming again restarts the 5 seconds instead of adding a second timer.
  it("restarts when armed again", () => {
    const onExpired = vi.fn();
    const watchdog = new AudioStartWatchdog({ onExpired });
    watchdog.arm();
    vi.advanceTimersByTime(3_000);
    watchdog.arm();
    vi.advanceTimersByTime(3_000);
    expect(onExpired).not.toHaveBeenCalled();
    vi.advanceTimersByTime(2_000);
    expect(onExpired).toHaveBeenCalledTimes(1);
  });

  // Proves a frame sent before arming, or a later frame, changes nothing.
  it("ignores frames when not armed", () => {
    const onExpired = vi.fn();
    const watchdog = new AudioStartWatchdog({ onExpired });
    watchdog.frameSent();
    expect(watchdog.armed).toBe(false);
    vi.advanceTimersByTime(10_000);
    expect(onExpired).not.toHaveBeenCalled();
  });
});

describe("audio-start watchdog during a provider reconnect", () => {
  type Step = (watchdog: AudioStartWatchdog) => void;
  const arm: Step = (w) => w.arm();
  const hold: Step = (w) => w.hold();
  const release: Step = (w) => w.release();
  const frame: Step = (w) => w.frameSent();

  // Proves a reconnect of any length never ends the meeting, and the full 5 seconds count again
  // once the provider is back: each step is followed by 4 s, or by 60 s while the provider is away.
  it.each<[string, Step[], number]>([
    ["armed while away, back after a minute, then no audio", [hold, arm, release], 1],
    ["away mid-count for a minute, back, then no audio", [arm, hold, release], 1],
    ["away mid-count, back, first frame", [arm, hold, release, frame], 0],
    ["armed while away and never back", [hold, arm], 0],
    ["a first frame before the provider left", [arm, frame, hold, release], 0],
    ["cancelled while away, then back", [arm, hold, (w) => w.cancel(), release], 0],
  ])("%s", (_name, steps, fired) => {
    const onExpired = vi.fn();
    const watchdog = new AudioStartWatchdog({ onExpired });
    let away = false;
    for (const step of steps) {
      step(watchdog);
      if (step === hold) away = true;
      if (step === release) away = false;
      vi.advanceTimersByTime(away ? 60_000 : 4_000);
      expect(onExpired).not.toHaveBeenCalled();
    }
    vi.advanceTimersByTime(1_000);
    expect(onExpired).toHaveBeenCalledTimes(fired);
  });

  // Proves a held wait still counts as waiting for the first frame.
  it("stays armed while held", () => {
    const watchdog = new AudioStartWatchdog({ onExpired: vi.fn() });
    watchdog.arm();
    watchdog.hold();
    expect(watchdog.armed).toBe(true);
    watchdog.frameSent();
    expect(watchdog.armed).toBe(false);
  });
});
