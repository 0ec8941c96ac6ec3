"use client";

// Keeps the signed-in user's display style in step with the backend and applies it to the page.
import { usePathname } from "next/navigation";
import { useEffect, useMemo } from "react";
import { patchStyle } from "@/api/auth";
import { sessionCounter as currentCounter } from "@/api/sessionState";
import { readAccessToken, storedUserId } from "@/api/sessionStore";
import type { UiStyle, User } from "@/api/types";
import { useAuthContext } from "@/shell/session/AuthProvider";
import { applyDisplayStyle, createStyleSyncRunner, effectiveStyle } from "./displayStyle";

/** Mount once in the shell: fetches the style when due and applies it while signed in. */
export function useDisplayStyleSync(): void {
  const { user, status, sessionCounter, showStoredUser } = useAuthContext();
  const pathname = usePathname();
  const userId = user?.id ?? null;
  // One runner per session: a new counter discards the old one's memory and its reply.
  const runner = useMemo(() => createStyleSyncRunner(), [sessionCounter]);

  useEffect(() => {
    if (status !== "signed-in" || userId === null) return;
    const sync = () => {
      const ready =
        navigator.onLine &&
        currentCounter() === sessionCounter &&
        storedUserId() === String(userId) &&
        readAccessToken() !== null;
      if (!ready) return;
      void runner.run().then((updated) => {
        if (updated) showStoredUser(updated);
      });
    };
    const onVisible = () => {
      if (document.visibilityState === "visible") sync();
    };
    sync();
    document.addEventListener("visibilitychange", onVisible);
    return () => document.removeEventListener("visibilitychange", onVisible);
  }, [status, userId, sessionCounter, pathname, runner, showStoredUser]);

  const style = status === "signed-in" ? effectiveStyle(user) : null;
  const fontSize = style?.font_size;
  const fontFamily = style?.font_family;
  useEffect(() => {
    applyDisplayStyle(
      document,
      fontSize === undefined || fontFamily === undefined
        ? null
        : { font_size: fontSize, font_family: fontFamily },
    );
  }, [fontSize, fontFamily]);
  useEffect(() => () => applyDisplayStyle(document, null), []);
}

/**
 * Saves a display style and hands the backend's user record to `updateUser` (from `useAuth`);
 * rejects when the save fails, leaving the record as it was.
 */
export async function saveDisplayStyle(
  style: UiStyle,
  updateUser: (user: User) => void,
): Promise<void> {
  const user = await patchStyle(style);
  updateUser(user);
}
