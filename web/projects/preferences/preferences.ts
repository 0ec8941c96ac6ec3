// The account's preferred language and time zone: when to ask, and what to propose.
import type { User } from "@/api/types";
import { isSupportedLanguage, type LanguageCode } from "@/i18n";
import { DEFAULT_TIME_ZONE, normaliseTimeZone } from "./timeZones";

/** The language proposed when neither the account nor the stored choice gives one. */
export const DEFAULT_PREFERRED_LANGUAGE: LanguageCode = "ja";

type PreferenceFields = Pick<User, "language" | "timezone">;

/** Whether a record has both a language and a time zone. */
export function hasPreferences(user: PreferenceFields | null | undefined): boolean {
  return Boolean(user?.language) && Boolean(user?.timezone);
}

/** The values the dialog opens with. */
export function proposedPreferences(
  user: PreferenceFields | null | undefined,
  storedLanguage: string | null,
  webViewTimeZone: string | null,
): { language: string; timezone: string } {
  const language =
    user?.language ||
    (isSupportedLanguage(storedLanguage) ? storedLanguage : DEFAULT_PREFERRED_LANGUAGE);
  const timezone = normaliseTimeZone(user?.timezone || webViewTimeZone || DEFAULT_TIME_ZONE);
  return { language, timezone };
}

/** The interface language for a saved preference: English for a code that is not offered. */
export function interfaceLanguageFor(code: string | null | undefined): LanguageCode {
  return isSupportedLanguage(code) ? code : "en";
}

/**
 * Runs `load` once per user id; concurrent and later callers for the same user share the first
 * request (a failed one may be tried again).
 */
export function createPerUserLoader<T>(load: () => Promise<T>): (userId: string) => Promise<T> {
  const requests = new Map<string, Promise<T>>();
  return (userId) => {
    let request = requests.get(userId);
    if (!request) {
      request = load().catch((error: unknown) => {
        requests.delete(userId);
        throw error;
      });
      requests.set(userId, request);
    }
    return request;
  };
}
