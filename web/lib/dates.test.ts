import { describe, expect, it } from "vitest";
import { parseBackendDate, relativeAge } from "./dates";

describe("backend dates", () => {
  // Proves a time without a zone is read as UTC and one with a zone as given.
  it.each<[string, string | null]>([
    ["2026-12-15T14:50:00", "2026-12-15T14:50:00.000Z"],
    ["2026-12-15 14:50:00.123", "2026-12-15T14:50:00.123Z"],
    ["2026-12-15T14:50:00+09:00", "2026-12-15T05:50:00.000Z"],
    ["2026-12-15T14:50:00Z", "2026-12-15T14:50:00.000Z"],
    ["not a date", null],
    ["", null],
  ])("parses %s", (text, iso) => {
    expect(parseBackendDate(text)?.toISOString() ?? null).toBe(iso);
  });

  // Proves the age's unit steps at a minute, an hour and a day.
  it.each<[number, string]>([
    [0, "now"],
    [59, "59 seconds ago"],
    [60, "1 minute ago"],
    [3599, "59 minutes ago"],
    [3600, "1 hour ago"],
    [86399, "23 hours ago"],
    [86400, "yesterday"],
    [3 * 86400, "3 days ago"],
  ])("age of %i seconds", (seconds, text) => {
    const now = new Date("2026-12-16T10:00:00Z");
    expect(relativeAge(new Date(now.getTime() - seconds * 1000), now, "en")).toBe(text);
  });
});
