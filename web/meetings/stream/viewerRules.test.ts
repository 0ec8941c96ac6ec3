import { describe, expect, it } from "vitest";
import { sortNotes, viewerRetryDelayMs, viewerSocketPath } from "./viewerRules";

describe("viewerSocketPath", () => {
  it.each([
    [false, "/api/v1/ws/recordings/r%2F1/viewer?token=a%2Bb"],
    [true, "/api/v1/ws/recordings/r%2F1/viewer?token=a%2Bb&observe=1"],
  ])("observe %s gives %s", (observe, path) => {
    expect(viewerSocketPath("r/1", "a+b", observe)).toBe(path);
  });
});

describe("viewerRetryDelayMs", () => {
  it.each([
    [0, 1500],
    [1, 3000],
    [2, 6000],
    [3, 10000],
    [4, 10000],
    [30, 10000],
  ])("waits before retry %i for %i ms", (retry, wait) => {
    expect(viewerRetryDelayMs(retry)).toBe(wait);
  });
});

describe("sortNotes", () => {
  it.each<[string, unknown, string[]]>([
    [
      "orders by elapsed seconds",
      [
        { id: "b", elapsed_seconds: 30 },
        { id: "a", elapsed_seconds: 5 },
      ],
      ["a", "b"],
    ],
    [
      "puts notes without a time last",
      [
        { id: "none", created_at: "2026-01-01T00:00:00Z" },
        { id: "late", elapsed_seconds: 99 },
        { id: "text", elapsed_seconds: "3", created_at: "2026-01-02T00:00:00Z" },
      ],
      ["late", "none", "text"],
    ],
    [
      "breaks ties by creation time",
      [
        { id: "y", elapsed_seconds: 5, created_at: "2026-01-01T00:00:09Z" },
        { id: "x", elapsed_seconds: 5, created_at: "2026-01-01T00:00:01Z" },
        { id: "z", created_at: "2026-01-01T00:00:00Z" },
      ],
      ["x", "y", "z"],
    ],
    ["skips entries that are not notes", [null, 3, { id: "a" }], ["a"]],
    ["reads a missing list as empty", undefined, []],
  ])("%s", (_name, notes, ids) => {
    expect(sortNotes(notes).map((note) => note.id)).toEqual(ids);
  });
});
