// The user's display style: defaults, how it is applied to the page, and the per-session fetch
// that keeps it in step with the backend at most every 15 minutes.
import { getStyle } from "@/api/auth";
import { sessionCounter, userEditCount } from "@/api/sessionState";
import {
  readAccessToken,
  readStoredUser,
  sessionKeys,
  storedUserId,
  storeUser,
} from "@/api/sessionStore";
import type { UiStyle, User } from "@/api/types";
import { readItem, writeItem } from "@/lib/storage";

/** The Inter family list the backend stores as the default. */
export const DEFAULT_FONT_FAMILY =
  'Inter, system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif';

/** Defaults of the display style and its sync. */
export const displayStyleDefaults = {
  fontSize: 14,
  fontFamily: DEFAULT_FONT_FAMILY,
  refetchAfterMs: 900_000,
  activeClass: "user-style-active",
} as const;

// The default list is served by the self-hosted fonts rather than whatever "Inter" the system has.
const SELF_HOSTED_FAMILY =
  'var(--font-inter-self-hosted), var(--font-noto-sans-jp-self-hosted), var(--font-noto-sans-kr-self-hosted), system-ui, -apple-system, "Segoe UI", sans-serif';

/** The user's style, with the defaults for missing or unusable values. */
export function effectiveStyle(user: Pick<User, "ui_style"> | null | undefined): UiStyle {
  const style = user?.ui_style;
  const size = style?.font_size;
  const family = style?.font_family;
  return {
    font_size: typeof size === "number" && size > 0 ? size : displayStyleDefaults.fontSize,
    font_family:
      typeof family === "string" && family.trim() !== "" ? family : displayStyleDefaults.fontFamily,
  };
}

/** The CSS font-family value that renders a stored family list. */
export function cssFontFamily(family: string): string {
  return family === DEFAULT_FONT_FAMILY ? SELF_HOSTED_FAMILY : family;
}

/**
 * The root font size that makes the type scale follow `fontSize`: body text is 0.875rem, which is
 * the default 14 px at the browser's 16 px root, so every rem-sized text grows by the same ratio.
 */
export function rootFontSize(fontSize: number): string {
  const percent = (fontSize / displayStyleDefaults.fontSize) * 100;
  return `${Number(percent.toFixed(4))}%`;
}

/** Applies a style to the page, or removes every trace of it when `style` is null. */
export function applyDisplayStyle(page: Document, style: UiStyle | null): void {
  const root = page.documentElement;
  const body = page.body;
  if (style === null) {
    root.style.removeProperty("font-size");
    body.style.removeProperty("font-size");
    body.style.removeProperty("font-family");
    body.style.removeProperty("--user-font-size");
    body.style.removeProperty("--user-font-family");
    body.classList.remove(displayStyleDefaults.activeClass);
    return;
  }
  const size = `${style.font_size}px`;
  const family = cssFontFamily(style.font_family);
  root.style.setProperty("font-size", rootFontSize(style.font_size));
  body.style.setProperty("font-size", size);
  body.style.setProperty("font-family", family);
  body.style.setProperty("--user-font-size", size);
  body.style.setProperty("--user-font-family", family);
  body.classList.add(displayStyleDefaults.activeClass);
}

/** The fetch of one session; a new session needs a new runner. */
export type StyleSyncRunner = {
  /** Fetches the style when due; resolves to the updated user record or null. */
  run(nowMs?: number): Promise<User | null>;
};

/** A runner bound to the session counter current when it is made. */
export function createStyleSyncRunner(
  fetchStyle: () => Promise<UiStyle> = getStyle,
): StyleSyncRunner {
  const counter = sessionCounter();
  let lastFetchedAt = 0;
  let inFlight: Promise<User | null> | null = null;

  async function fetchOnce(nowMs: number): Promise<User | null> {
    const stored = Number(readItem(sessionKeys.styleFetchedAt));
    if (Number.isFinite(stored) && stored > 0) lastFetchedAt = Math.max(lastFetchedAt, stored);
    if (nowMs - lastFetchedAt <= displayStyleDefaults.refetchAfterMs) return null;
    lastFetchedAt = nowMs;
    writeItem(sessionKeys.styleFetchedAt, String(nowMs));
    const userId = storedUserId();
    const token = readAccessToken();
    const edits = userEditCount();
    try {
      const style = await fetchStyle();
      const current = readStoredUser();
      const sameSession =
        sessionCounter() === counter &&
        readAccessToken() === token &&
        current !== null &&
        String(current.id) === userId &&
        userEditCount() === edits;
      if (!sameSession) return null;
      const updated: User = {
        ...current,
        ui_style: { font_size: style.font_size, font_family: style.font_family },
      };
      storeUser(updated);
      return updated;
    } catch {
      return null;
    }
  }

  return {
    run(nowMs = Date.now()) {
      if (sessionCounter() !== counter) return Promise.resolve(null);
      inFlight ??= fetchOnce(nowMs).finally(() => {
        inFlight = null;
      });
      return inFlight;
    },
  };
}
