// The help page's rules: the entries of a language, the search over them, the search a recorder
// error link starts with, and the part of the chat sent as history.
import type { HelpChatMessage } from "@/api/help";
import type { LanguageCode } from "@/i18n/languages";
import entries from "./helpEntries.json";

/** One question and its answer. */
export type HelpEntry = { category: string; question: string; answer: string };

/** How many earlier messages a question carries. */
export const chatHistoryLength = 8;

/** The recording error codes whose help is the microphone-errors entry. */
const MIC_ERROR_CODES = new Set(["530", "531", "532", "533"]);

/** The entries of a language (the same six in each). */
export function helpEntriesOf(language: LanguageCode): readonly HelpEntry[] {
  return entries[language];
}

/** The entries whose category, question and answer (joined by spaces) hold the search text. */
export function filterHelpEntries(list: readonly HelpEntry[], search: string): HelpEntry[] {
  const wanted = search.trim().toLowerCase();
  return list.filter((entry) =>
    [entry.category, entry.question, entry.answer].join(" ").toLowerCase().includes(wanted),
  );
}

/**
 * The search text the page opens with: for the "mic-errors" topic the code when it is one of
 * 530 to 533, else the question of the last entry (the microphone errors); "" otherwise.
 */
export function initialHelpSearch(
  topic: string | null,
  code: string | null,
  list: readonly HelpEntry[],
): string {
  if (topic !== "mic-errors") return "";
  const given = (code ?? "").trim();
  if (MIC_ERROR_CODES.has(given)) return given;
  return list.at(-1)?.question ?? "";
}

/** The history a new question carries: the last eight messages shown before it. */
export function chatHistory(shown: readonly HelpChatMessage[]): HelpChatMessage[] {
  return shown.slice(-chatHistoryLength).map(({ role, content }) => ({ role, content }));
}
