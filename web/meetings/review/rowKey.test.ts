import { describe, expect, it } from "vitest";
import { rowKey } from "./rowKey";

describe("row key", () => {
  // Proves trimming and rounding to tenths make a live row and its stored row share a key.
  it.each<[string, Parameters<typeof rowKey>[0], string]>([
    [
      "plain",
      { speaker: "Speaker 1", text: "hello", start: 1.2, end: 3.4 },
      "Speaker 1|hello|12|34",
    ],
    [
      "trimmed",
      { speaker: " Speaker 1 ", text: " hello ", start: 1.24, end: 3.36 },
      "Speaker 1|hello|12|34",
    ],
    ["rounded up", { speaker: "A", text: "x", start: 0.05, end: 10.96 }, "A|x|1|110"],
  ])("%s", (_name, row, key) => {
    expect(rowKey(row)).toBe(key);
  });
});
