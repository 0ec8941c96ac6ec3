// The language a summary is written in.
import type { LanguageCode } from "@/i18n";

/**
 * The first choice given (the page's, the meeting's, the stored set-up's); "ui", "auto" or none
 * mean the interface language, otherwise the part before the first "-", lower-cased.
 */
export function summaryLanguage(
  choices: readonly (string | null | undefined)[],
  interfaceLanguage: LanguageCode,
): string {
  const choice = choices
    .map((value) => value?.trim().toLowerCase() ?? "")
    .find((value) => value !== "");
  if (choice === undefined || choice === "ui" || choice === "auto") return interfaceLanguage;
  return choice.split("-", 1)[0] ?? choice;
}
