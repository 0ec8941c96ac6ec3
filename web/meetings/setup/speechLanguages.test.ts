import { describe, expect, it } from "vitest";
import {
  initialSpeechLanguages,
  isLanguageCode,
  offeredSpeechLanguages,
  recognitionLanguagesOf,
  speechLanguageLabel,
  speechLanguageLabels,
  unrecognisedLanguages,
} from "./speechLanguages";

describe("speech languages", () => {
  it("offers sixty distinct languages", () => {
    expect(speechLanguageLabels.size).toBe(60);
    expect(new Set(speechLanguageLabels.values()).size).toBe(60);
  });

  it.each([
    ["en", "English"],
    ["vi", "Vietnamese"],
    ["cy", "Welsh"],
    ["yue", "YUE"],
    ["pt-br", "PT-BR"],
  ])("labels %s as %s", (code, label) => {
    expect(speechLanguageLabel(code)).toBe(label);
  });

  // Proves the names follow the interface language, from the platform's display names.
  it.each([
    ["ja", "ja", "日本語"],
    ["vi", "ja", "ベトナム語"],
    ["en", "vi", "Tiếng Anh"],
    ["ja", "vi", "Tiếng Nhật"],
    ["vi", "en", "Vietnamese"],
    ["yue", "ja", "YUE"],
  ] as const)("names %s in %s as %s", (code, language, label) => {
    expect(speechLanguageLabel(code, language)).toBe(label);
  });

  it("names every offered language in Japanese and Vietnamese, none of them in English", () => {
    for (const language of ["ja", "vi"] as const) {
      const names = [...speechLanguageLabels.keys()].map((code) =>
        speechLanguageLabel(code, language),
      );
      expect(new Set(names).size).toBe(60);
      const english = names.filter((name) => [...speechLanguageLabels.values()].includes(name));
      expect(english, language).toEqual([]);
    }
  });

  it.each([
    ["en", true],
    ["yue", true],
    ["pt-BR", true],
    ["zh-Hant", true],
    ["sr-Latn2024", true],
    ["e", false],
    ["engl", false],
    ["pt-", false],
    ["pt-B", false],
    ["pt-ABCDEFGHI", false],
    ["en_US", false],
    [" en", false],
    [7, false],
  ])("%s is a language code: %s", (value, expected) => {
    expect(isLanguageCode(value)).toBe(expected);
  });
});

describe("the languages the service recognises", () => {
  // Proves only a list of codes counts as an announcement; anything else says nothing.
  it.each<[string, Record<string, unknown> | null, string[] | null]>([
    ["an announced list", { recognition_languages: ["en"] }, ["en"]],
    ["regional codes and repeats", { recognition_languages: ["en-US", "EN", "ja"] }, ["en", "ja"]],
    ["hostile entries dropped", { recognition_languages: ["en", 7, "<b>", null, "x"] }, ["en"]],
    ["an empty list", { recognition_languages: [] }, []],
    ["a record that does not say", { id: "u1" }, null],
    ["a string instead of a list", { recognition_languages: "en" }, null],
    ["no record", null, null],
  ])("%s", (_name, account, expected) => {
    expect(recognitionLanguagesOf(account)).toEqual(expected);
  });

  it.each<[string, string[], string[] | null, string[]]>([
    ["the defaults on an English-only service", ["en", "ja", "vi"], ["en"], ["ja", "vi"]],
    ["a regional code of a recognised language", ["en-GB"], ["en"], []],
    ["a service that does not say", ["ja", "vi"], null, []],
  ])("%s: unrecognised %j", (_name, chosen, recognised, expected) => {
    expect(unrecognisedLanguages(chosen, recognised)).toEqual(expected);
  });

  it.each<[string, string[] | null, string[] | null, string[]]>([
    ["no preference, English only", null, ["en"], ["en"]],
    ["no preference, a service that does not say", null, null, ["en", "ja", "vi"]],
    ["remembered defaults on an English-only service", ["en", "ja", "vi"], ["en"], ["en"]],
    ["remembered languages it recognises", ["de", "ja"], ["de", "ja", "fr"], ["de", "ja"]],
    ["nothing remembered or default recognised", ["ja"], ["fr", "de"], ["fr"]],
    ["a service that recognises nothing", null, [], ["en", "ja", "vi"]],
  ])("a new form opens with %s", (_name, remembered, recognised, expected) => {
    expect(initialSpeechLanguages(remembered, recognised)).toEqual(expected);
  });

  it("offers the recognised languages first and every other after them", () => {
    const offered = offeredSpeechLanguages(["vi", "en"]);
    expect(offered.slice(0, 2)).toEqual(["en", "vi"]);
    expect(new Set(offered)).toEqual(new Set(speechLanguageLabels.keys()));
    expect(offeredSpeechLanguages(null)).toEqual([...speechLanguageLabels.keys()]);
  });
});
