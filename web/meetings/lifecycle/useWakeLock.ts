"use client";

// Keeps the screen awake while `active`: a live meeting must not be cut short by the screen going
// to sleep. The browser drops the lock whenever the page is hidden, so it is taken again when the
// page shows again. Where the browser has no wake lock this does nothing.
import { useEffect } from "react";

/** Holds a screen wake lock while `active` is true. */
export function useWakeLock(active: boolean): void {
  useEffect(() => {
    const wakeLock: WakeLock | undefined = navigator.wakeLock;
    if (!active || wakeLock === undefined) return;
    let held: WakeLockSentinel | null = null;
    let requesting = false;
    let ended = false;

    const acquire = () => {
      if (requesting || document.visibilityState !== "visible") return;
      if (held !== null && !held.released) return;
      requesting = true;
      wakeLock.request("screen").then(
        (sentinel) => {
          requesting = false;
          if (ended) void sentinel.release().catch(() => undefined);
          else held = sentinel;
        },
        // Refused (battery saver, policy): the meeting goes on; the next visibility change retries.
        () => {
          requesting = false;
        },
      );
    };

    acquire();
    document.addEventListener("visibilitychange", acquire);
    return () => {
      ended = true;
      document.removeEventListener("visibilitychange", acquire);
      if (held !== null && !held.released) void held.release().catch(() => undefined);
    };
  }, [active]);
}
