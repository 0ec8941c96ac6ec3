// The interface languages and the rule that picks one at start.

/** The offered language codes, in the order the picker shows them. */
export const supportedLanguages = ["en", "ja", "vi"] as const;

/** One of the offered language codes. */
export type LanguageCode = (typeof supportedLanguages)[number];

/** How each language is presented and which locale formats its dates. */
export const languageDetails = {
  en: { flag: "/flags/us.svg", shortLabel: "EN", locale: "en-US" },
  ja: { flag: "/flags/jp.svg", shortLabel: "JA", locale: "ja-JP" },
  vi: { flag: "/flags/vn.svg", shortLabel: "VI", locale: "vi-VN" },
} as const satisfies Record<LanguageCode, { flag: string; shortLabel: string; locale: string }>;

/** The language used before the choice is known and when nothing else matches. */
export const defaultLanguage: LanguageCode = "en";

/** Whether a value is one of the offered codes, exactly. */
export function isSupportedLanguage(code: unknown): code is LanguageCode {
  return typeof code === "string" && (supportedLanguages as readonly string[]).includes(code);
}

/** "  PT_br " → "pt": trimmed, lower-case, the part before the first "-" or "_". */
export function normaliseLanguageTag(tag: string): string {
  return tag.trim().toLowerCase().split(/[-_]/, 1)[0] ?? "";
}

/**
 * The first offered language among the stored choice and then the web view's preferred
 * languages, each normalised; English when none matches.
 */
export function chooseLanguage(
  stored: string | null | undefined,
  preferred: readonly string[],
): LanguageCode {
  const candidates = stored == null ? preferred : [stored, ...preferred];
  for (const candidate of candidates) {
    const code = normaliseLanguageTag(candidate);
    if (isSupportedLanguage(code)) return code;
  }
  return defaultLanguage;
}

/** The locale that formats dates and times in a language. */
export function localeOf(language: LanguageCode): string {
  return languageDetails[language].locale;
}
