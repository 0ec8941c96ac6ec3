// The language a summary is written in, and the page's choice of it kept in the meeting's set-up.
import type { LanguageCode } from "@/i18n";
import { readMeetingSetup, writeMeetingSetup } from "../setup/meetingSetup";

/**
 * The first choice given (the page's, the meeting's, the stored set-up's) as the picker shows it:
 * "ui" when it is "ui", "auto" or none (the interface language), otherwise the part before the
 * first "-", lower-cased.
 */
export function summaryLanguageChoice(choices: readonly (string | null | undefined)[]): string {
  const choice = choices
    .map((value) => value?.trim().toLowerCase() ?? "")
    .find((value) => value !== "");
  if (choice === undefined || choice === "auto") return "ui";
  return choice.split("-", 1)[0] ?? choice;
}

/** The language a summary asks for: the first choice given, "ui" read as `interfaceLanguage`. */
export function summaryLanguage(
  choices: readonly (string | null | undefined)[],
  interfaceLanguage: LanguageCode,
): string {
  const choice = summaryLanguageChoice(choices);
  return choice === "ui" ? interfaceLanguage : choice;
}

/** Keeps `choice` in the meeting's stored set-up, when this browser has one. */
export function rememberSummaryLanguage(recordingId: string, choice: string): void {
  const setup = readMeetingSetup(recordingId);
  if (setup === null) return;
  writeMeetingSetup(recordingId, { ...setup, summaryLanguage: choice });
}
