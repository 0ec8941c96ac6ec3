import { beforeEach, describe, expect, it } from "vitest";
import { readMeetingSetup, writeMeetingSetup } from "../setup/meetingSetup";
import { rememberSummaryLanguage, summaryLanguage, summaryLanguageChoice } from "./summaryLanguage";

describe("summary language", () => {
  // The choices in order: the page's, the meeting's, the stored set-up's; "ja" is the interface.
  it.each<[string, (string | null | undefined)[], string, string]>([
    ["the page's choice first", ["ja", "vi", "en"], "ja", "ja"],
    ["the page's choice over the meeting's", ["vi", "ja-JP", "en"], "vi", "vi"],
    ["the page's interface choice over the meeting's", ["ui", "vi", "en"], "ui", "ja"],
    ["the meeting's when the page has none", [null, "vi-VN", "en"], "vi", "vi"],
    ["the set-up's when nothing else is set", [undefined, "", "EN-us"], "en", "en"],
    ["the interface language when nothing is set", [null, undefined, "  "], "ui", "ja"],
    ['"auto" means the interface language', [null, "Auto"], "ui", "ja"],
    ["a code with a region loses it, lower-cased", ["ZH-Hant-TW"], "zh", "zh"],
  ])("%s", (_name, choices, picked, asked) => {
    expect(summaryLanguageChoice(choices)).toBe(picked);
    expect(summaryLanguage(choices, "ja")).toBe(asked);
  });
});

describe("remembered summary language", () => {
  beforeEach(() => localStorage.clear());

  it("replaces the language in the meeting's stored set-up and keeps the rest", () => {
    const setup = {
      autoStart: false,
      audioSourceMode: "input_only",
      speechLanguages: ["en"],
      enableTranslation: false,
      translationMode: "one_way" as const,
      ttsEnabled: false,
      summaryLanguage: "ui",
    };
    writeMeetingSetup("m1", setup, 5);
    rememberSummaryLanguage("m1", "vi");
    expect(readMeetingSetup("m1")).toMatchObject({ ...setup, summaryLanguage: "vi" });
  });

  it("writes no set-up for a meeting this browser has none for", () => {
    rememberSummaryLanguage("m2", "vi");
    expect(readMeetingSetup("m2")).toBeNull();
  });
});
