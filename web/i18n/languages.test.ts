import { describe, expect, it } from "vitest";
import { chooseLanguage, normaliseLanguageTag } from "./languages";

describe("chooseLanguage", () => {
  // Proves the stored choice wins, unknown or regional tags fall through, and English is the rest.
  it.each<[string, string | null, string[], string]>([
    ["French then Japanese prefers Japanese", null, ["fr-FR", "ja-JP"], "ja"],
    ["only Brazilian Portuguese falls back to English", null, ["pt-BR"], "en"],
    ["a stored vi wins over the preferred languages", "vi", ["fr-FR", "ja-JP"], "vi"],
    ["a stored ko is ignored", "ko", ["vi-VN"], "vi"],
    ["a stored ko with nothing preferred gives English", "ko", [], "en"],
    ["stored value is normalised", "  JA_jp ", ["en"], "ja"],
    ["underscore region in a preferred tag", null, ["vi_VN"], "vi"],
    ["empty stored value is skipped", "", ["ja"], "ja"],
    ["nothing at all", null, [], "en"],
    ["a tag that only starts like a code does not match", null, ["jav", "env"], "en"],
  ])("%s", (_name, stored, preferred, expected) => {
    expect(chooseLanguage(stored, preferred)).toBe(expected);
  });
});

describe("normaliseLanguageTag", () => {
  // Proves trimming, lower-casing and cutting at the first separator.
  it.each([
    [" EN-us ", "en"],
    ["zh_Hant_TW", "zh"],
    ["", ""],
  ])("%j → %j", (tag, expected) => {
    expect(normaliseLanguageTag(tag)).toBe(expected);
  });
});
