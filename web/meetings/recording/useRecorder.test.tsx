import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { fakeWorld } from "./testing/fakePorts";
import { useRecorder } from "./useRecorder";

describe("useRecorder", () => {
  // Proves the page sees the session's states and that unmounting ends the session quietly.
  it("follows the session and ends it when the page goes away", async () => {
    const world = fakeWorld();
    const { result, unmount } = renderHook(() =>
      useRecorder({ projectId: "p1" }, () => world.ports),
    );
    expect(result.current.state).toBe("idle");
    let started!: Promise<void>;
    await act(async () => {
      started = result.current.start();
      await Promise.resolve();
    });
    expect(result.current.state).toBe("connecting");
    await act(async () => {
      world.connection().acceptReady();
      await started;
    });
    expect(result.current).toMatchObject({ state: "recording", recordingId: "rec-1" });
    act(() => result.current.pause());
    expect(result.current.state).toBe("paused");
    unmount();
    expect(world.connection().closed).toBe(true);
    expect(world.audio().torndown).toBe(true);
    expect(world.connection().frameTypes()).toEqual(["pause"]);
  });
});
