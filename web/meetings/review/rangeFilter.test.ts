import { describe, expect, it } from "vitest";
import { parseDuration, parseRange, type RangeMode } from "./rangeFilter";

describe("durations", () => {
  // Proves the three forms and that only the first part may pass 59.
  it.each<[string, number | null]>([
    ["45", 45],
    ["125", 125],
    ["5:00", 300],
    ["10:05", 605],
    ["1:02:03", 3723],
    ["75:00", 4500],
    [" 0:07 ", 7],
    ["5:60", null],
    ["1:60:00", null],
    ["1:2:3:4", null],
    ["1.5", null],
    ["-5", null],
    ["5:", null],
    ["", null],
    ["abc", null],
  ])("%j is %s seconds", (text, seconds) => {
    expect(parseDuration(text)).toBe(seconds);
  });
});

describe("range filter", () => {
  // Proves each mode's fields, and the refusal of a bad format or a reversed pair.
  it.each<[string, RangeMode, string, string, object | null]>([
    ["durations", "duration", "0:30", "5:00", { start_duration: 30, end_duration: 300 }],
    ["from the start", "duration", "0", "90", { start_duration: 0, end_duration: 90 }],
    ["equal ends", "duration", "1:00", "60", { start_duration: 60, end_duration: 60 }],
    ["10:00 to 5:00", "duration", "10:00", "5:00", null],
    ["a duration missing", "duration", "", "5:00", null],
    ["numbers", "index", "3", "40", { start_index: 3, end_index: 40 }],
    ["a fraction", "index", "3.5", "40", null],
    ["reversed numbers", "index", "41", "40", null],
    [
      "local times",
      "time",
      "2026-12-17T09:30",
      "2026-12-17T10:00",
      {
        start_time: new Date(2026, 11, 17, 9, 30).toISOString(),
        end_time: new Date(2026, 11, 17, 10, 0).toISOString(),
      },
    ],
    ["reversed times", "time", "2026-12-17T10:00", "2026-12-17T09:30", null],
    ["not a time", "time", "soon", "2026-12-17T09:30", null],
  ])("%s", (_name, mode, from, to, range) => {
    expect(parseRange(mode, from, to)).toEqual(
      range === null ? { ok: false } : { ok: true, range },
    );
  });
});
