// The spoken languages a meeting can be recognised in, by ISO 639-1 code with English labels, their
// names in the interface language, and which of them the service says it recognises.
import type { LanguageCode } from "@/i18n";

/** The languages picked for a new meeting when the user has no preference yet. */
export const defaultSpeechLanguages = ["en", "ja", "vi"] as const;

/** Every language the picker offers, in the picker's order. */
export const speechLanguageLabels: ReadonlyMap<string, string> = new Map([
  ["af", "Afrikaans"],
  ["sq", "Albanian"],
  ["ar", "Arabic"],
  ["az", "Azerbaijani"],
  ["eu", "Basque"],
  ["be", "Belarusian"],
  ["bn", "Bengali"],
  ["bs", "Bosnian"],
  ["bg", "Bulgarian"],
  ["ca", "Catalan"],
  ["zh", "Chinese"],
  ["hr", "Croatian"],
  ["cs", "Czech"],
  ["da", "Danish"],
  ["nl", "Dutch"],
  ["en", "English"],
  ["et", "Estonian"],
  ["fi", "Finnish"],
  ["fr", "French"],
  ["gl", "Galician"],
  ["de", "German"],
  ["el", "Greek"],
  ["gu", "Gujarati"],
  ["he", "Hebrew"],
  ["hi", "Hindi"],
  ["hu", "Hungarian"],
  ["id", "Indonesian"],
  ["it", "Italian"],
  ["ja", "Japanese"],
  ["kn", "Kannada"],
  ["kk", "Kazakh"],
  ["ko", "Korean"],
  ["lv", "Latvian"],
  ["lt", "Lithuanian"],
  ["mk", "Macedonian"],
  ["ms", "Malay"],
  ["ml", "Malayalam"],
  ["mr", "Marathi"],
  ["no", "Norwegian"],
  ["fa", "Persian"],
  ["pl", "Polish"],
  ["pt", "Portuguese"],
  ["pa", "Punjabi"],
  ["ro", "Romanian"],
  ["ru", "Russian"],
  ["sr", "Serbian"],
  ["sk", "Slovak"],
  ["sl", "Slovenian"],
  ["es", "Spanish"],
  ["sw", "Swahili"],
  ["sv", "Swedish"],
  ["tl", "Tagalog"],
  ["ta", "Tamil"],
  ["te", "Telugu"],
  ["th", "Thai"],
  ["tr", "Turkish"],
  ["uk", "Ukrainian"],
  ["ur", "Urdu"],
  ["vi", "Vietnamese"],
  ["cy", "Welsh"],
]);

/** Two or three letters, optionally "-" and 2 to 8 letters or digits ("en", "pt-BR", "yue"). */
const languageCodePattern = /^[a-z]{2,3}(-[a-z0-9]{2,8})?$/i;

/** Whether `value` has the shape of a language code. */
export function isLanguageCode(value: unknown): value is string {
  return typeof value === "string" && languageCodePattern.test(value);
}

const displayNames = new Map<LanguageCode, Intl.DisplayNames | null>();

/** The platform's language names in `language`, or null where it has none. */
function displayNamesIn(language: LanguageCode): Intl.DisplayNames | null {
  if (!displayNames.has(language)) {
    let names: Intl.DisplayNames | null = null;
    try {
      names = new Intl.DisplayNames([language], { type: "language", fallback: "none" });
    } catch {
      // An older web view without display names keeps the English labels.
    }
    displayNames.set(language, names);
  }
  return displayNames.get(language)!;
}

/**
 * The name of a language code in the interface language `language` (English by default), from
 * the platform's display names, else the English label; a code the picker does not know is shown
 * upper-cased.
 */
export function speechLanguageLabel(code: string, language: LanguageCode = "en"): string {
  const english = speechLanguageLabels.get(code);
  if (english === undefined) return code.toUpperCase();
  if (language === "en") return english;
  return displayNamesIn(language)?.of(code) ?? english;
}

/** The base code of a language code, lower-cased: "pt-BR" and "pt_br" are "pt". */
function baseCode(code: string): string {
  return code.toLowerCase().split(/[-_]/)[0]!;
}

/**
 * The spoken languages the account's record says the service recognises, or null when it does not
 * say (then every offered language counts as recognised).
 */
export function recognitionLanguagesOf(account: Record<string, unknown> | null): string[] | null {
  const announced = account?.recognition_languages;
  if (!Array.isArray(announced)) return null;
  return [...new Set(announced.filter(isLanguageCode).map(baseCode))];
}

/** The chosen languages that `recognised` lacks; none when the service did not say. */
export function unrecognisedLanguages(chosen: readonly string[], recognised: string[] | null) {
  if (recognised === null) return [];
  return chosen.filter((code) => !recognised.includes(baseCode(code)));
}

/** The picker's languages: the recognised ones first, then the others in the picker's order. */
export function offeredSpeechLanguages(recognised: string[] | null): string[] {
  const all = [...speechLanguageLabels.keys()];
  if (recognised === null) return all;
  const known = all.filter((code) => recognised.includes(code));
  return [...known, ...all.filter((code) => !known.includes(code))];
}

/**
 * The languages a new meeting starts with: the remembered ones the service recognises, else the
 * defaults it recognises, else the first language it announces, else the defaults.
 */
export function initialSpeechLanguages(
  remembered: readonly string[] | null,
  recognised: string[] | null,
): string[] {
  const usable = (codes: readonly string[]) =>
    codes.filter((code) => unrecognisedLanguages([code], recognised).length === 0);
  const kept = usable(remembered ?? []);
  if (kept.length > 0) return kept;
  const defaults = usable(defaultSpeechLanguages);
  if (defaults.length > 0) return defaults;
  return recognised?.length ? [recognised[0]!] : [...defaultSpeechLanguages];
}
