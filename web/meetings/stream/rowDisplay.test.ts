import { describe, expect, it } from "vitest";
import {
  formatClock,
  rowDisplay,
  rowTime,
  type DisplayRow,
  type RowDisplayOptions,
} from "./rowDisplay";

describe("row times", () => {
  it.each([
    [0, "0:00"],
    [5.9, "0:05"],
    [65, "1:05"],
    [3599, "59:59"],
    [3600, "1:00:00"],
    [3725, "1:02:05"],
  ])("%d s reads %s", (seconds, text) => {
    expect(formatClock(seconds)).toBe(text);
  });

  it.each([
    [5, 9, "0:05 - 0:09"],
    [5, 5, "0:05"],
    [9, 5, "0:09"],
    [3590, 3610, "59:50 - 1:00:10"],
  ])("%d to %d reads %s", (start, end, text) => {
    expect(rowTime(start, end)).toBe(text);
  });
});

const final: DisplayRow = {
  start: 1,
  end: 2,
  isFinal: true,
  translationIsFinal: true,
  translationPending: false,
};
const everything: RowDisplayOptions = {
  showSpoken: true,
  showTranslation: true,
  translationEnabled: true,
};

describe("rowDisplay", () => {
  it.each<[string, Partial<DisplayRow>, Partial<RowDisplayOptions>, object]>([
    [
      "a final row shows its time and no translation line without one",
      {},
      {},
      { speaking: false, time: "0:01 - 0:02", translation: null },
    ],
    ["a partial row is speaking", { isFinal: false }, {}, { speaking: true, time: null }],
    [
      "a partial row waits for its translation",
      { isFinal: false },
      {},
      { translation: { text: null, textIsPartial: false, draft: null, translating: true } },
    ],
    [
      "a partial row waits for nothing with translation off",
      { isFinal: false },
      { translationEnabled: false },
      { translation: null },
    ],
    [
      "a pending final waits for its translation",
      { translationPending: true },
      {},
      { translation: { text: null, textIsPartial: false, draft: null, translating: true } },
    ],
    [
      "shows a partial translation and its draft",
      { translationText: "Xin", translationIsFinal: false, translationDraft: "chào" },
      { translationEnabled: false },
      { translation: { text: "Xin", textIsPartial: true, draft: "chào", translating: false } },
    ],
    [
      "shows a draft alone",
      { translationDraft: "chào" },
      {},
      { translation: { text: null, textIsPartial: false, draft: "chào", translating: false } },
    ],
    [
      "hides the line when the style hides translations",
      { translationText: "Xin" },
      { showTranslation: false },
      { translation: null, noTranslation: false },
    ],
    [
      "reads (No translation) with both hidden",
      { translationText: "Xin" },
      { showTranslation: false, showSpoken: false },
      { noTranslation: true, showSpoken: false },
    ],
    [
      "shows only the translation with the spoken text hidden",
      { translationText: "Xin" },
      { showSpoken: false },
      {
        noTranslation: false,
        translation: { text: "Xin", textIsPartial: false, draft: null, translating: false },
      },
    ],
  ])("%s", (_name, row, options, expected) => {
    expect(rowDisplay({ ...final, ...row }, { ...everything, ...options })).toMatchObject(expected);
  });
});
