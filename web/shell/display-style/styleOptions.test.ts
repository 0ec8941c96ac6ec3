import { describe, expect, it } from "vitest";
import { previewLine } from "@/shell/frame/texts";
import { clampFontSize, fontFamilyOptions } from "./styleOptions";

describe("clampFontSize", () => {
  // Proves typed sizes are rounded and clamped into 12..24, and non-numbers refused.
  it.each<[string | number, number | null]>([
    ["16", 16],
    ["11", 12],
    ["99", 24],
    ["-3", 12],
    ["14.6", 15],
    [24, 24],
    ["", null],
    ["abc", null],
  ])("%j → %j", (typed, expected) => {
    expect(clampFontSize(typed)).toBe(expected);
  });
});

describe("style preview", () => {
  // Proves the preview states 1.1 times the size with one decimal, free of float noise.
  it.each([
    [14, "1em = 14px, 1.1em = 15.4px."],
    [12, "1em = 12px, 1.1em = 13.2px."],
    [20, "1em = 20px, 1.1em = 22.0px."],
  ])("%d px", (size, expected) => {
    expect(previewLine(size)).toBe(expected);
  });

  // Proves the eight families are offered under their fixed labels, each with its own value.
  it("offers eight distinct families", () => {
    expect(fontFamilyOptions.map((option) => option.label)).toEqual([
      "Inter / System",
      "System UI",
      "Arial",
      "Noto Sans",
      "Noto Sans JP",
      "Noto Serif",
      "Georgia",
      "Courier New",
    ]);
    expect(new Set(fontFamilyOptions.map((option) => option.value)).size).toBe(8);
  });
});
