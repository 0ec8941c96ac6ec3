import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  AudioHealthMonitor,
  classifyAudioHealth,
  type AudioHealthProblem,
  type AudioHealthReading,
} from "./audioHealthMonitor";

const healthy: AudioHealthReading = {
  trackState: "live",
  muted: false,
  contextState: "running",
  framesProcessed: 10,
};

describe("classifying audio health", () => {
  // Proves the first matching problem wins, in the order ended, context, no frames, muted.
  it.each([
    [{}, 5, null],
    [{}, null, null],
    [{ trackState: "ended" as const, contextState: "closed", muted: true }, 10, "track_ended"],
    [{ trackState: null }, 5, "track_ended"],
    [{ contextState: "suspended", muted: true }, 10, "context_suspended"],
    [{ contextState: "interrupted" }, 5, "context_interrupted"],
    [{ muted: true }, 10, "no_frames"],
    [{ muted: true }, 9, "track_muted"],
    [{}, 10, "no_frames"],
  ])("%j after %s frames gives %s", (change, previous, problem) => {
    expect(classifyAudioHealth({ ...healthy, ...change }, previous)).toBe(problem);
  });
});

describe("audio health monitor", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  /** A monitor over a reading the test changes, with the recoveries it asked for. */
  function monitorFixture() {
    const reading = { ...healthy };
    const state = { skip: false };
    const recoveries: [AudioHealthProblem, boolean][] = [];
    const monitor = new AudioHealthMonitor({
      read: () => ({ ...reading }),
      skip: () => state.skip,
      recover: (problem, force) => recoveries.push([problem, force]),
    });
    monitor.start();
    return { reading, state, recoveries, monitor };
  }

  // Proves a muted track recovers with a new track, at most every 10 seconds and 3 times in a row.
  it("recovers at most every 10 seconds and 3 times in a row", () => {
    const { reading, recoveries } = monitorFixture();
    reading.muted = true;
    for (let tick = 1; tick <= 20; tick += 1) {
      reading.framesProcessed += 1;
      vi.advanceTimersByTime(3_000);
    }
    // Ticks every 3 s: attempts at 3 s, 15 s and 27 s (10 s apart at least), then the limit holds.
    expect(recoveries).toEqual([
      ["track_muted", true],
      ["track_muted", true],
      ["track_muted", true],
    ]);
  });

  // Proves a healthy tick resets the attempt count.
  it("starts counting again after a healthy tick", () => {
    const { reading, recoveries } = monitorFixture();
    reading.trackState = "ended";
    vi.advanceTimersByTime(3_000 * 12);
    expect(recoveries).toHaveLength(3);
    reading.trackState = "live";
    reading.framesProcessed += 1;
    vi.advanceTimersByTime(3_000);
    reading.trackState = "ended";
    vi.advanceTimersByTime(3_000);
    expect(recoveries.map(([problem, force]) => `${problem} ${force}`)).toEqual(
      Array(4).fill("track_ended false"),
    );
  });

  // Proves frames that stop counting are a problem, but not across a skipped stretch.
  it("forgets the frame count while skipped", () => {
    const { reading, state, recoveries } = monitorFixture();
    vi.advanceTimersByTime(3_000);
    state.skip = true;
    vi.advanceTimersByTime(6_000);
    state.skip = false;
    vi.advanceTimersByTime(3_000);
    expect(recoveries).toEqual([]);
    vi.advanceTimersByTime(3_000);
    expect(recoveries).toEqual([["no_frames", true]]);
    expect(reading.framesProcessed).toBe(10);
  });

  // Proves a stopped monitor asks for nothing.
  it("stops", () => {
    const { reading, recoveries, monitor } = monitorFixture();
    monitor.stop();
    reading.trackState = "ended";
    vi.advanceTimersByTime(30_000);
    expect(recoveries).toEqual([]);
  });
});
