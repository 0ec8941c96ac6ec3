import { describe, expect, it, vi } from "vitest";
import { reconnectDelayMs, ReconnectWindow, type AttemptOutcome } from "./reconnectWindow";
import { fakeClockEachTest } from "./testing/fakeClock";

fakeClockEachTest();

/** Opens a window whose attempts answer from `outcomes` (then "retry") and records when they ran. */
function openWindow(graceMs: number, outcomes: Array<AttemptOutcome | Error> = []) {
  const started: number[] = [];
  const expired: number[] = [];
  const window = new ReconnectWindow({
    graceMs,
    attempt: async (attempt) => {
      started.push(Date.now());
      const outcome = outcomes[attempt] ?? "retry";
      if (outcome instanceof Error) throw outcome;
      return outcome;
    },
    onExpired: () => expired.push(Date.now()),
  });
  return { window, started, expired };
}

describe("reconnectDelayMs", () => {
  it.each([
    [0, 500],
    [1, 1000],
    [2, 2000],
    [3, 4000],
    [4, 8000],
    [5, 15000],
    [12, 15000],
  ])("waits before attempt %i for %i ms", (attempt, wait) => {
    expect(reconnectDelayMs(attempt)).toBe(wait);
  });
});

describe("ReconnectWindow", () => {
  it("runs attempts after the growing waits until the grace runs out", async () => {
    const { started, expired } = openWindow(60_000);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(started).toEqual([500, 1500, 3500, 7500, 15500, 30500, 45500]);
    expect(expired).toEqual([60_000]);
  });

  it("never waits past the deadline", async () => {
    const { started, expired } = openWindow(10_000);
    await vi.advanceTimersByTimeAsync(9_999);
    expect(expired).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(started).toEqual([500, 1500, 3500, 7500]);
    expect(expired).toEqual([10_000]);
  });

  it("stops after a finished attempt", async () => {
    const { window, started, expired } = openWindow(60_000, ["retry", "finished"]);
    await vi.advanceTimersByTimeAsync(120_000);
    expect(started).toEqual([500, 1500]);
    expect(expired).toEqual([]);
    expect(window.active).toBe(false);
  });

  it("counts a failing attempt as a retry", async () => {
    const { started } = openWindow(60_000, [new Error("offline"), "finished"]);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(started).toEqual([500, 1500]);
  });

  it("runs the next attempt at once when asked during a wait", async () => {
    const { window, started } = openWindow(60_000);
    await vi.advanceTimersByTimeAsync(600);
    window.runNow();
    await vi.advanceTimersByTimeAsync(0);
    expect(started).toEqual([500, 600]);
    // The wait after the forced attempt is the third one's.
    await vi.advanceTimersByTimeAsync(2_000);
    expect(started).toEqual([500, 600, 2600]);
  });

  it("does not start a second attempt while one runs", async () => {
    let release: (outcome: AttemptOutcome) => void = () => undefined;
    const started: number[] = [];
    const window = new ReconnectWindow({
      graceMs: 60_000,
      attempt: () => {
        started.push(Date.now());
        return new Promise((resolve) => (release = resolve));
      },
      onExpired: () => undefined,
    });
    await vi.advanceTimersByTimeAsync(500);
    window.runNow();
    window.runNow();
    expect(started).toEqual([500]);
    release("retry");
    await vi.advanceTimersByTimeAsync(1_000);
    expect(started).toEqual([500, 1500]);
    window.cancel();
  });

  it("says nothing more once cancelled", async () => {
    const { window, started, expired } = openWindow(5_000);
    window.cancel();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(started).toEqual([]);
    expect(expired).toEqual([]);
  });
});
