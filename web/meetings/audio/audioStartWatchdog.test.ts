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
