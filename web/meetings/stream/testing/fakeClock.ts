// The stream tests run on fake timers with the clock at 0, so that times in their expectations
// read as offsets from the start of the test.
import { afterEach, beforeEach, vi } from "vitest";

/** Fake timers from 0 for every test of the file; real timers and unmocked spies after. */
export function fakeClockEachTest(): void {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(0);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });
}
