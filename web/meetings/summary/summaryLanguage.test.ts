import { describe, expect, it } from "vitest";
import { summaryLanguage } from "./summaryLanguage";

describe("summary language", () => {
  it.each<[string, (string | null | undefined)[], string]>([
    ["the page's choice first", ["ja", "vi", "en"], "ja"],
    ["the meeting's when the page has none", [null, "vi-VN", "en"], "vi"],
    ["the set-up's when nothing else is set", [undefined, "", "EN-us"], "en"],
    ["the interface language when nothing is set", [null, undefined, "  "], "ja"],
    ['"ui" means the interface language', ["ui", "vi"], "ja"],
    ['"auto" means the interface language', [null, "Auto"], "ja"],
    ["a code with a region loses it, lower-cased", ["ZH-Hant-TW"], "zh"],
  ])("%s", (_name, choices, expected) => {
    expect(summaryLanguage(choices, "ja")).toBe(expected);
  });
});
