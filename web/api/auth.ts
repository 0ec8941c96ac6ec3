// Calls of the session and the own account on the REST backend.
import { rest } from "./rest";
import type { SessionReply, UiStyle, User } from "./types";

/** Settings of the account calls. */
export const authCallDefaults = {
  logoutTimeoutMs: 3000,
} as const;

/** POST /api/v1/auth/login. */
export async function postLogin(email: string, password: string): Promise<SessionReply> {
  const response = await rest.post<SessionReply>("/api/v1/auth/login", { email, password });
  return response.data;
}

/** POST /api/v1/auth/register; the new account waits for an administrator. */
export async function postRegister(
  email: string,
  name: string,
  password: string,
): Promise<unknown> {
  const response = await rest.post("/api/v1/auth/register", { email, name, password });
  return response.data;
}

/** POST /api/v1/auth/logout with the token saved before the session was cleared. */
export async function postLogout(savedToken: string | null): Promise<void> {
  await rest.post("/api/v1/auth/logout", undefined, {
    timeout: authCallDefaults.logoutTimeoutMs,
    headers: savedToken ? { Authorization: `Bearer ${savedToken}` } : {},
  });
}

/** GET /api/v1/auth/me. */
export async function getMe(): Promise<User> {
  const response = await rest.get<User>("/api/v1/auth/me");
  return response.data;
}

/** POST /api/v1/auth/forgot-password. */
export async function postForgotPassword(email: string, language: string): Promise<void> {
  await rest.post("/api/v1/auth/forgot-password", { email, language });
}

/** POST /api/v1/auth/delete-pending-account. */
export async function postDeletePendingAccount(email: string, password: string): Promise<void> {
  await rest.post("/api/v1/auth/delete-pending-account", { email, password });
}

/** POST /api/v1/auth/visit (the daily visit report). */
export async function postVisit(deviceId: string, platform: string): Promise<void> {
  await rest.post("/api/v1/auth/visit", { device_id: deviceId, platform });
}

/** GET /api/v1/auth/me/style. */
export async function getStyle(): Promise<UiStyle> {
  const response = await rest.get<UiStyle>("/api/v1/auth/me/style");
  return response.data;
}

/** PATCH /api/v1/auth/me/style; replies with the user record. */
export async function patchStyle(style: UiStyle): Promise<User> {
  const response = await rest.patch<User>("/api/v1/auth/me/style", {
    font_size: style.font_size,
    font_family: style.font_family,
  });
  return response.data;
}

/** PATCH /api/v1/auth/me/preferences with the account's language and time zone. */
export async function patchPreferences(values: {
  language: string;
  timezone: string;
}): Promise<User> {
  const response = await rest.patch<User>("/api/v1/auth/me/preferences", values);
  return response.data;
}

/** POST /api/v1/auth/change-password. */
export async function postChangePassword(
  currentPassword: string,
  newPassword: string,
): Promise<void> {
  await rest.post("/api/v1/auth/change-password", {
    current_password: currentPassword,
    new_password: newPassword,
  });
}

/** DELETE /api/v1/auth/me: deletes the signed-in user's own account. */
export async function deleteOwnAccount(password: string): Promise<void> {
  await rest.delete("/api/v1/auth/me", { data: { password } });
}

/** PATCH /api/v1/auth/me with the display name; replies with the user record. */
export async function patchOwnName(name: string): Promise<User> {
  const response = await rest.patch<User>("/api/v1/auth/me", { name });
  return response.data;
}

/** POST /api/v1/auth/me/avatar with the picture as multipart "file"; replies with the user record. */
export async function uploadOwnAvatar(file: Blob): Promise<User> {
  const form = new FormData();
  form.append("file", file);
  const response = await rest.post<User>("/api/v1/auth/me/avatar", form);
  return response.data;
}
