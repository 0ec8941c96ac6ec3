// The session's steps without React: restoring at start, applying a reply, signing in and out,
// and requesting an account. The provider calls these and mirrors their results in its state.
import { postLogin, postLogout, postRegister, getMe } from "@/api/auth";
import { clearSession } from "@/api/rest";
import { beginSession, beginSignOut, noteUserEdit, sessionCounter } from "@/api/sessionState";
import {
  mirrorDockLayout,
  readAccessToken,
  readStoredUser,
  sessionKeys,
  storeTokens,
  storeUser,
} from "@/api/sessionStore";
import { removeItem } from "@/lib/storage";
import type { SessionReply, User } from "@/api/types";

/** Result of restoring at start: the signed-in user, null when signed out, or "superseded". */
export type RestoreResult = User | null | "superseded";

/**
 * Restores the stored session: a stored record with an id signs in at once; otherwise the record
 * is loaded from the backend. Returns "superseded" when a sign-in or sign-out happened meanwhile.
 */
export async function restoreSession(): Promise<RestoreResult> {
  if (readAccessToken() === null) {
    clearSession();
    return null;
  }
  const stored = readStoredUser();
  if (stored !== null) return stored;
  const counterAtStart = sessionCounter();
  try {
    const user = await getMe();
    if (sessionCounter() !== counterAtStart) return "superseded";
    mirrorDockLayout(user);
    storeUser(user);
    return user;
  } catch {
    if (sessionCounter() !== counterAtStart) return "superseded";
    clearSession();
    return null;
  }
}

/** Applies a sign-in reply: a new session with its tokens and user record. */
export function applySessionReply(reply: SessionReply): User {
  if (!reply.user) throw new Error("The sign-in reply has no user record.");
  beginSession();
  removeItem(sessionKeys.styleFetchedAt);
  storeTokens(reply);
  mirrorDockLayout(reply.user);
  storeUser(reply.user);
  return reply.user;
}

/** Signs in; returns the user and whether the password must be changed first. */
export async function signInWithPassword(
  email: string,
  password: string,
): Promise<{ user: User; forceChangePassword: boolean }> {
  const reply = await postLogin(email, password);
  const user = applySessionReply(reply);
  return { user, forceChangePassword: reply.force_change_password === true };
}

/** Requests an account; the client stays signed out until an administrator enables it. */
export async function requestNewAccount(
  email: string,
  name: string,
  password: string,
): Promise<unknown> {
  const reply = await postRegister(email, name, password);
  clearSession();
  return reply;
}

/**
 * Signs out at once and tells the backend afterwards with the token that was stored before; the
 * backend's answer (or silence, after 3 seconds) changes nothing.
 */
export async function signOutSession(): Promise<void> {
  const savedToken = readAccessToken();
  beginSignOut();
  clearSession();
  try {
    await postLogout(savedToken);
  } catch {
    // The local session is already gone; the backend expires its copy by itself.
  }
}

/** Stores an explicitly changed user record. */
export function replaceUser(user: User): void {
  noteUserEdit();
  storeUser(user);
}
