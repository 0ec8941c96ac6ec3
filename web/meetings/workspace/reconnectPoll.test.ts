import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RunningMeeting } from "@/api/activeMeeting";
import { stopMarkerKey } from "../setup/meetingSetup";
import { reconnectStep, startReconnectPoll } from "./reconnectPoll";

const now = 1_800_000_000_000;
const live: RunningMeeting = { id: "r1", name: "Planning", status: "uploading" };

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
});
afterEach(() => vi.useRealTimers());

describe("one reply of the reconnect poll", () => {
  // Proves what each reply shows and whether the poll asks again.
  it.each<[string, string | null, RunningMeeting | null, boolean, number, boolean]>([
    ["a running meeting", null, live, true, 0, true],
    ["a finished meeting", null, { ...live, status: "done" }, false, 0, false],
    ["a failed meeting", null, { ...live, status: "error" }, false, 0, false],
    ["a meeting ended 90 s ago", String(now - 90_000), live, false, 0, false],
    ["a meeting ended 130 s ago", String(now - 130_000), live, true, 0, true],
    ["a stop marker of 0", "0", live, true, 0, true],
    ["the first empty reply", null, null, false, 1, true],
  ])("%s", (_name, marker, meeting, shown, emptyReplies, again) => {
    if (marker !== null) localStorage.setItem(stopMarkerKey("r1"), marker);
    const step = reconnectStep({ meeting }, 0, now);
    expect(step).toEqual({ notice: shown ? meeting : null, pollAgain: again, emptyReplies });
  });

  it("gives up at the sixth empty reply in a row", () => {
    expect(reconnectStep({ meeting: null }, 4, now)).toMatchObject({ pollAgain: true });
    expect(reconnectStep({ meeting: null }, 5, now)).toMatchObject({ pollAgain: false });
  });

  it("keeps the notice and the count after a failed request", () => {
    expect(reconnectStep({ failed: true }, 3, now)).toEqual({
      notice: undefined,
      pollAgain: true,
      emptyReplies: 3,
    });
  });

  // Proves an old stop request is forgotten while a fresh one is kept.
  it.each<[string, number, string | null]>([
    ["a 90-second-old marker stays", 90_000, String(now - 90_000)],
    ["a 130-second-old marker is removed", 130_000, null],
  ])("%s", (_name, age, stored) => {
    localStorage.setItem(stopMarkerKey("r1"), String(now - age));
    reconnectStep({ meeting: live }, 0, now);
    expect(localStorage.getItem(stopMarkerKey("r1"))).toBe(stored);
  });
});

describe("the reconnect poll", () => {
  /** Polls with `replies` answered in turn (an Error rejects); resolves to what happened. */
  async function run(replies: Array<RunningMeeting | null | Error>, waitMs: number) {
    const fetchMeeting = vi.fn(() => {
      const reply = replies.shift() ?? null;
      return reply instanceof Error ? Promise.reject(reply) : Promise.resolve(reply);
    });
    const notices: Array<RunningMeeting | null> = [];
    const stop = startReconnectPoll({
      fetchMeeting,
      onNotice: (meeting) => notices.push(meeting),
      now: () => now,
    });
    await vi.advanceTimersByTimeAsync(waitMs);
    return { requests: fetchMeeting.mock.calls.length, notices, stop };
  }

  it("stops after six empty replies", async () => {
    const { requests, notices } = await run([], 60_000);
    expect(requests).toBe(6);
    expect(notices).toEqual([null, null, null, null, null, null]);
  });

  it("retries failed requests every 5 s without counting them", async () => {
    const failure = new Error("offline");
    const { requests, notices } = await run([failure, failure, failure], 60_000);
    expect(requests).toBe(9);
    expect(notices).toHaveLength(6);
  });

  it("keeps polling every 5 s while a meeting waits, and a new empty run counts from 0", async () => {
    const { requests, notices, stop } = await run([null, null, null, null, null, live], 25_000);
    expect(requests).toBe(6);
    expect(notices.at(-1)).toEqual(live);
    await vi.advanceTimersByTimeAsync(25_000);
    stop();
    // After the meeting went away, six fresh empty replies were allowed: all five came.
    expect(notices.slice(6)).toEqual([null, null, null, null, null]);
  });

  it("stops on a finished meeting and when stopped", async () => {
    const finished = await run([{ ...live, status: "done" }, live], 30_000);
    expect(finished.requests).toBe(1);
    const stopped = await run([live, live], 0);
    stopped.stop();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(stopped.requests).toBe(1);
  });
});
