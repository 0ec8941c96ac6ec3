// The language choices of the user's last meeting, kept per browser as the defaults of the next
// creation form. Whatever is stored is checked field by field: an invalid field is left out rather
// than failing the whole entry.
import { readItem, writeItem } from "@/lib/storage";
import { isLanguageCode } from "./speechLanguages";

/** Storage key of the preferences. */
export const languagePrefsKey = "tavrel:meeting-language-prefs";

const maxSpeechLanguages = 60;
const maxVoiceLength = 100;

/** Spoken-translation choice for one language. */
export type TtsLanguageSetting = { enabled: boolean; voice?: string };

/** The remembered choices; a field is absent when nothing valid was stored for it. */
export type LanguagePrefs = Partial<{
  speechLanguages: string[];
  summaryLanguage: string;
  translationEnabled: boolean;
  translationMode: "one_way" | "two_way";
  translationLanguage: string;
  translationLanguageA: string;
  translationLanguageB: string;
  ttsEnabled: boolean;
  deepTranslation: boolean;
  ttsVoice: string;
  ttsLanguageSettings: Record<string, TtsLanguageSetting>;
}>;

function isVoice(value: unknown): value is string {
  return typeof value === "string" && value.length >= 1 && value.length <= maxVoiceLength;
}

function speechLanguages(value: unknown): string[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const codes = [...new Set(value.filter(isLanguageCode))];
  return codes.slice(0, maxSpeechLanguages);
}

function ttsLanguageSettings(value: unknown): Record<string, TtsLanguageSetting> | undefined {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return undefined;
  const settings: Record<string, TtsLanguageSetting> = {};
  for (const [code, setting] of Object.entries(value as Record<string, unknown>)) {
    if (!isLanguageCode(code) || typeof setting !== "object" || setting === null) continue;
    const { enabled, voice } = setting as Record<string, unknown>;
    if (typeof enabled !== "boolean") continue;
    settings[code] = isVoice(voice) ? { enabled, voice } : { enabled };
  }
  return settings;
}

function keepIf<T>(value: unknown, check: (value: unknown) => value is T): T | undefined {
  return check(value) ? value : undefined;
}

const isBoolean = (value: unknown): value is boolean => typeof value === "boolean";
const isSummaryLanguage = (value: unknown): value is string =>
  value === "ui" || isLanguageCode(value);
const isTranslationMode = (value: unknown): value is "one_way" | "two_way" =>
  value === "one_way" || value === "two_way";

/** The valid fields of any value. */
export function cleanLanguagePrefs(value: unknown): LanguagePrefs {
  const fields =
    typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
  const prefs: LanguagePrefs = {
    speechLanguages: speechLanguages(fields.speechLanguages),
    summaryLanguage: keepIf(fields.summaryLanguage, isSummaryLanguage),
    translationEnabled: keepIf(fields.translationEnabled, isBoolean),
    translationMode: keepIf(fields.translationMode, isTranslationMode),
    translationLanguage: keepIf(fields.translationLanguage, isLanguageCode),
    translationLanguageA: keepIf(fields.translationLanguageA, isLanguageCode),
    translationLanguageB: keepIf(fields.translationLanguageB, isLanguageCode),
    ttsEnabled: keepIf(fields.ttsEnabled, isBoolean),
    deepTranslation: keepIf(fields.deepTranslation, isBoolean),
    ttsVoice: keepIf(fields.ttsVoice, isVoice),
    ttsLanguageSettings: ttsLanguageSettings(fields.ttsLanguageSettings),
  };
  return Object.fromEntries(
    Object.entries(prefs).filter(([, field]) => field !== undefined),
  ) as LanguagePrefs;
}

/** The stored preferences, empty when nothing readable is stored. */
export function readLanguagePrefs(): LanguagePrefs {
  const stored = readItem(languagePrefsKey);
  if (stored === null) return {};
  try {
    return cleanLanguagePrefs(JSON.parse(stored));
  } catch {
    return {};
  }
}

/** Stores the valid fields of `prefs` and returns them. */
export function writeLanguagePrefs(prefs: LanguagePrefs): LanguagePrefs {
  const clean = cleanLanguagePrefs(prefs);
  writeItem(languagePrefsKey, JSON.stringify(clean));
  return clean;
}
