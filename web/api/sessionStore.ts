// Local-storage keys of the session and the small readers and writers around them, on top of the
// guarded storage (a web view that refuses storage behaves as if nothing were stored).
import { readItem, removeItem, writeItem } from "@/lib/storage";
import type { SessionReply, User } from "./types";

/** Local-storage keys owned by the session layer. */
export const sessionKeys = {
  accessToken: "tavrel_access_token",
  refreshToken: "tavrel_refresh_token",
  user: "tavrel_user",
  styleFetchedAt: "tavrel.uiStyle.lastFetchedAt.v1",
  dockLayoutPrefix: "tavrel.recordingDockLayout.v1.",
} as const;

/** The stored access token, or null. */
export function readAccessToken(): string | null {
  return readItem(sessionKeys.accessToken) || null;
}

/** The stored refresh token, or null. */
export function readRefreshToken(): string | null {
  return readItem(sessionKeys.refreshToken) || null;
}

/**
 * The stored user record when it parses and has an id, else null; a value that does not parse
 * is removed (one without an id is left for the backend's record to replace).
 */
export function readStoredUser(): User | null {
  const text = readItem(sessionKeys.user);
  if (text === null) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    removeItem(sessionKeys.user);
    return null;
  }
  return isUser(parsed) ? parsed : null;
}

function isUser(value: unknown): value is User {
  if (typeof value !== "object" || value === null) return false;
  const id = (value as { id?: unknown }).id;
  return (typeof id === "string" && id !== "") || typeof id === "number";
}

/** The stored user's id, or null. */
export function storedUserId(): string | null {
  const stored = readStoredUser();
  return stored === null ? null : String(stored.id);
}

/** Removes the stored tokens, the user record and the style-fetch time. */
export function clearStoredSession(): void {
  removeItem(sessionKeys.accessToken);
  removeItem(sessionKeys.refreshToken);
  removeItem(sessionKeys.user);
  removeItem(sessionKeys.styleFetchedAt);
}

/** Stores the user record. */
export function storeUser(user: User): void {
  writeItem(sessionKeys.user, JSON.stringify(user));
}

/** Stores the tokens of a session reply (the refresh token only when the reply has one). */
export function storeTokens(reply: Pick<SessionReply, "access_token" | "refresh_token">): void {
  writeItem(sessionKeys.accessToken, reply.access_token);
  if (reply.refresh_token) writeItem(sessionKeys.refreshToken, reply.refresh_token);
}

/**
 * Copies the user's saved meeting layout into "tavrel.recordingDockLayout.v1.<id>" when the
 * record holds a version-1 layout object, and removes the key when it does not.
 */
export function mirrorDockLayout(user: User): void {
  const key = `${sessionKeys.dockLayoutPrefix}${user.id}`;
  const saved = user.recording_dock_layout;
  const valid =
    typeof saved === "object" &&
    saved !== null &&
    (saved as { version?: unknown }).version === 1 &&
    typeof (saved as { layout?: unknown }).layout === "object" &&
    (saved as { layout?: unknown }).layout !== null &&
    !Array.isArray((saved as { layout?: unknown }).layout);
  if (valid) writeItem(key, JSON.stringify(saved));
  else removeItem(key);
}
