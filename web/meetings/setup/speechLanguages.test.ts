import { describe, expect, it } from "vitest";
import { isLanguageCode, speechLanguageLabel, speechLanguageLabels } from "./speechLanguages";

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
