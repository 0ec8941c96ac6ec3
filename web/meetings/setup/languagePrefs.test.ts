import { beforeEach, describe, expect, it } from "vitest";
import {
  cleanLanguagePrefs,
  languagePrefsKey,
  readLanguagePrefs,
  writeLanguagePrefs,
} from "./languagePrefs";

describe("cleanLanguagePrefs", () => {
  it("keeps every valid field as it is", () => {
    const prefs = {
      speechLanguages: ["en", "pt-BR"],
      summaryLanguage: "ui",
      translationEnabled: true,
      translationMode: "two_way",
      translationLanguage: "vi",
      translationLanguageA: "en",
      translationLanguageB: "ja",
      ttsEnabled: false,
      deepTranslation: true,
      ttsVoice: "alloy",
      ttsLanguageSettings: { ja: { enabled: true, voice: "sakura" }, en: { enabled: false } },
    };
    expect(cleanLanguagePrefs(prefs)).toEqual(prefs);
  });

  it.each([
    ["speechLanguages", ["en", "english", "en", 3, "ja"], ["en", "ja"]],
    ["speechLanguages", "en", undefined],
    ["summaryLanguage", "UI language", undefined],
    ["summaryLanguage", "ja", "ja"],
    ["translationEnabled", "true", undefined],
    ["translationMode", "three_way", undefined],
    ["translationLanguage", "", undefined],
    ["ttsVoice", "", undefined],
    ["ttsVoice", "v".repeat(101), undefined],
    ["ttsVoice", "v".repeat(100), "v".repeat(100)],
    [
      "ttsLanguageSettings",
      {
        ja: { enabled: true, voice: "" },
        bad_code: { enabled: true },
        vi: { enabled: "yes" },
        en: null,
      },
      { ja: { enabled: true } },
    ],
  ])("cleans %s %j to %j", (field, value, expected) => {
    const clean = cleanLanguagePrefs({ [field]: value }) as Record<string, unknown>;
    expect(clean[field]).toEqual(expected);
    expect(field in clean).toBe(expected !== undefined);
  });

  it("keeps at most sixty speech languages", () => {
    const codes = Array.from(
      { length: 70 },
      (_, i) => `x${String.fromCharCode(97 + (i % 26))}-${i}0`,
    );
    expect(cleanLanguagePrefs({ speechLanguages: codes }).speechLanguages).toEqual(
      codes.slice(0, 60),
    );
  });
});

describe("stored language preferences", () => {
  beforeEach(() => localStorage.clear());

  it("drops invalid fields on write and reads back what was kept", () => {
    const kept = writeLanguagePrefs({ speechLanguages: ["en"], ttsVoice: "" });
    expect(kept).toEqual({ speechLanguages: ["en"] });
    expect(JSON.parse(localStorage.getItem(languagePrefsKey) ?? "")).toEqual(kept);
    expect(readLanguagePrefs()).toEqual(kept);
  });

  it.each([
    ["nothing", null],
    ["broken JSON", "[en"],
    ["a list", "[]"],
  ])("reads empty preferences from %s", (_name, stored) => {
    if (stored !== null) localStorage.setItem(languagePrefsKey, stored);
    expect(readLanguagePrefs()).toEqual({});
  });
});
