// Checks the account pages make before anything is sent.
import type { Messages } from "@/i18n";

/** Rules of new passwords. */
export const passwordRules = {
  minLength: 8,
} as const;

/** Why a new account's passwords cannot be sent, as a catalogue key, or null when they can. */
export function newAccountProblem(
  password: string,
  confirmation: string,
): keyof Pick<Messages["auth"], "passwordTooShort" | "passwordsDoNotMatch"> | null {
  if (password.length < passwordRules.minLength) return "passwordTooShort";
  if (password !== confirmation) return "passwordsDoNotMatch";
  return null;
}

/** Whether any of a form's required values is empty or only spaces (nothing is sent then). */
export function hasEmptyField(values: readonly string[]): boolean {
  return values.some((value) => value.trim() === "");
}

/** `path` with the page to open after sign-in, when there is one. */
export function withNextPage(path: string, next: string | null): string {
  return next ? `${path}?next=${encodeURIComponent(next)}` : path;
}

/** The address of the pending-account deletion page, pre-filled with `email`. */
export function deletePendingAccountHref(email: string): string {
  return `/auth/delete-account?email=${encodeURIComponent(email)}`;
}

/** The sign-in page that announces a just-deleted pending account. */
export function deletedAccountLoginHref(email: string): string {
  return `/auth/login?deleted=${encodeURIComponent(email)}`;
}
