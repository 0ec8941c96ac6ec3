import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useMeetingDone } from "./useMeetingDone";

describe("meeting done", () => {
  // Proves the inactivity end pauses the meeting (copy done, no error) and is not handed on.
  it("shows a meeting the server stopped for lack of transcript as paused", async () => {
    const changeMeeting = vi.fn();
    const { result } = renderHook(() => useMeetingDone(changeMeeting));
    const waiting = result.current.signal.wait();
    let handled = false;
    act(() => {
      handled = result.current.handle("transcript_inactivity");
    });
    expect(handled).toBe(true);
    await waiting;
    expect(result.current.paused).toBe(true);
    expect(changeMeeting).toHaveBeenCalledWith({
      status: "done",
      auto_finalized_reason: "transcript_inactivity",
      error_code: null,
      error_message: null,
    });
    act(() => result.current.closePaused());
    expect(result.current.paused).toBe(false);
  });

  it("remembers an end with a summary mail", () => {
    const { result } = renderHook(() => useMeetingDone(vi.fn()));
    expect(result.current.endedWithMail()).toBe(false);
    result.current.markEndedWithMail();
    expect(result.current.endedWithMail()).toBe(true);
  });

  it.each<[string, string | null]>([
    ["no reason", null],
    ["another reason", "start_abandoned"],
  ])("hands on a meeting that ended with %s", async (_name, reason) => {
    const changeMeeting = vi.fn();
    const { result } = renderHook(() => useMeetingDone(changeMeeting));
    const waiting = result.current.signal.wait();
    let handled = true;
    act(() => {
      handled = result.current.handle(reason);
    });
    await waiting;
    expect(handled).toBe(false);
    expect(result.current.paused).toBe(false);
    expect(changeMeeting).not.toHaveBeenCalled();
  });
});
