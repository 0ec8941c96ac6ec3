// The rules of the profile pages: which tab a query opens, how long ids are shortened, the live
// password checklist, and which text a failed save shows.
import { errorDetailText, errorValidationMessage } from "@/api/errors";
import type { Messages } from "@/i18n";
import { parseBackendDate } from "@/lib/dates";
import { profileHref, safeInternalPath } from "@/lib/routes";
import { accountErrorText } from "@/shell/session/accountErrors";
import { passwordRules } from "@/shell/session/accountForms";

/** The own profile's tabs; "info" is the default. */
export const profileTabs = ["info", "password", "delete"] as const;
export type ProfileTab = (typeof profileTabs)[number];

/** The tab the query "tab" names; any other value opens "info". */
export function profileTabOf(value: string | null): ProfileTab {
  return profileTabs.find((tab) => tab === value) ?? "info";
}

/** The "from" value as a safe internal path, or null when there is none or it is not safe. */
export function backPathOf(from: string | null): string | null {
  if (from === null || from.trim() === "") return null;
  const safe = safeInternalPath(from, "");
  return safe === "" ? null : safe;
}

/** The address of a tab, carrying "from" along. */
export function profileTabHref(tab: ProfileTab, from: string | null): string {
  return profileHref({ tab, from });
}

const LONG_ID = 16;

/** An id longer than 16 characters as its first 8, "..." and its last 6; shorter ones whole. */
export function shortUserId(id: string): string {
  return id.length > LONG_ID ? `${id.slice(0, 8)}...${id.slice(-6)}` : id;
}

/** The three items of the live checklist. */
export type PasswordChecklist = { currentEntered: boolean; longEnough: boolean; matches: boolean };

/** The fields of the password form. */
export type PasswordForm = { current: string; next: string; confirmation: string };

/** Which checklist items the form meets now. */
export function passwordChecklist(form: PasswordForm): PasswordChecklist {
  return {
    currentEntered: form.current !== "",
    longEnough: form.next.length >= passwordRules.minLength,
    matches: form.next !== "" && form.next === form.confirmation,
  };
}

/** The first unmet check on submit, or null when the form may be sent. */
export function passwordProblem(
  form: PasswordForm,
): "currentMissing" | "tooShort" | "mismatch" | null {
  const checks = passwordChecklist(form);
  if (!checks.currentEntered) return "currentMissing";
  if (!checks.longEnough) return "tooShort";
  if (form.next !== form.confirmation) return "mismatch";
  return null;
}

/**
 * What a failed profile save shows: a known account code's text, else a text `detail` unchanged,
 * else the first validation message, else `fallback`.
 */
export function profileFailureText(
  error: unknown,
  auth: Messages["auth"],
  fallback: string,
): string {
  return (
    accountErrorText(error, auth) ??
    errorDetailText(error) ??
    errorValidationMessage(error) ??
    fallback
  );
}

/** A creation date in the language's medium date style, or null when there is none. */
export function mediumDate(text: string | null | undefined, locale: string): string | null {
  const date = parseBackendDate(text);
  return date === null
    ? null
    : new Intl.DateTimeFormat(locale, { dateStyle: "medium" }).format(date);
}
