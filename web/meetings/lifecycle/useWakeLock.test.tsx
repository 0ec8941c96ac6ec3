import { renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useWakeLock } from "./useWakeLock";

/** A browser wake lock that hands out sentinels and drops them when the page hides. */
function installFakeWakeLock() {
  const sentinels: Array<{ released: boolean; release(): Promise<void> }> = [];
  const request = vi.fn(async (type: string) => {
    expect(type).toBe("screen");
    const sentinel = {
      released: false,
      release: vi.fn(async () => {
        sentinel.released = true;
      }),
    };
    sentinels.push(sentinel);
    return sentinel;
  });
  Object.defineProperty(navigator, "wakeLock", { value: { request }, configurable: true });
  return { request, sentinels, held: () => sentinels.filter((s) => !s.released).length };
}

let visibility: DocumentVisibilityState = "visible";
Object.defineProperty(document, "visibilityState", { get: () => visibility, configurable: true });

function setVisibility(state: DocumentVisibilityState) {
  visibility = state;
  document.dispatchEvent(new Event("visibilitychange"));
}

afterEach(() => {
  visibility = "visible";
  Reflect.deleteProperty(navigator, "wakeLock");
});

describe("screen wake lock", () => {
  // Proves the lock is held only while active and released when the meeting ends.
  it("takes the lock while active and releases it after", async () => {
    const fake = installFakeWakeLock();
    const { rerender } = renderHook(({ active }) => useWakeLock(active), {
      initialProps: { active: false },
    });
    expect(fake.request).not.toHaveBeenCalled();
    rerender({ active: true });
    await vi.waitFor(() => expect(fake.held()).toBe(1));
    rerender({ active: false });
    await vi.waitFor(() => expect(fake.held()).toBe(0));
    expect(fake.request).toHaveBeenCalledTimes(1);
  });

  // Proves the lock comes back when the page shows again after the browser dropped it.
  it("takes the lock again when the page shows again", async () => {
    const fake = installFakeWakeLock();
    const { unmount } = renderHook(() => useWakeLock(true));
    await vi.waitFor(() => expect(fake.held()).toBe(1));
    setVisibility("hidden");
    await fake.sentinels[0]?.release();
    expect(fake.request).toHaveBeenCalledTimes(1);
    setVisibility("visible");
    await vi.waitFor(() => expect(fake.held()).toBe(1));
    expect(fake.request).toHaveBeenCalledTimes(2);
    setVisibility("visible");
    expect(fake.request).toHaveBeenCalledTimes(2);
    unmount();
    await vi.waitFor(() => expect(fake.held()).toBe(0));
  });

  // Proves a lock granted after the meeting ended is given back at once.
  it("gives back a lock that arrives after the end", async () => {
    const fake = installFakeWakeLock();
    const { unmount } = renderHook(() => useWakeLock(true));
    unmount();
    await vi.waitFor(() => expect(fake.sentinels).toHaveLength(1));
    await vi.waitFor(() => expect(fake.held()).toBe(0));
  });

  it("does nothing where the browser has no wake lock", () => {
    expect("wakeLock" in navigator).toBe(false);
    expect(() => renderHook(() => useWakeLock(true)).unmount()).not.toThrow();
  });
});
