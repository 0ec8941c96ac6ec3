// The account-error catalogue: backend `detail` codes shown as the language's own message.
import { errorDetailText, errorStatus } from "@/api/errors";
import type { Messages } from "@/i18n";

/** The codes the account pages know. */
export type AccountErrorCode = keyof Messages["auth"]["errors"];

/** Whether `code` is in the catalogue. */
export function isAccountErrorCode(
  code: string,
  errors: Messages["auth"]["errors"],
): code is AccountErrorCode {
  return Object.prototype.hasOwnProperty.call(errors, code);
}

/** The catalogue's text for the error's `detail` code, or null when the code is unknown. */
export function accountErrorText(error: unknown, texts: Messages["auth"]): string | null {
  const detail = errorDetailText(error);
  return detail !== null && isAccountErrorCode(detail, texts.errors) ? texts.errors[detail] : null;
}

/** The catalogue's text for the error's `detail` code, else `fallback`. */
export function accountErrorMessage(
  error: unknown,
  texts: Messages["auth"],
  fallback: string,
): string {
  return accountErrorText(error, texts) ?? fallback;
}

/** What the sign-in page shows for a failed sign-in. */
export type SignInError =
  { kind: "message"; text: string } | { kind: "not-enabled"; email: string };

/**
 * A known code shows its text; a 403 without one means the account is not enabled yet (with the
 * way to delete it); anything else the page's own message.
 */
export function signInError(error: unknown, email: string, texts: Messages["auth"]): SignInError {
  const known = accountErrorText(error, texts);
  if (known !== null) return { kind: "message", text: known };
  if (errorStatus(error) === 403) return { kind: "not-enabled", email };
  return { kind: "message", text: texts.loginFailed };
}
