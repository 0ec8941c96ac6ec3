import { describe, expect, it, vi } from "vitest";
import {
  createPerUserLoader,
  hasPreferences,
  interfaceLanguageFor,
  proposedPreferences,
} from "./preferences";
import { normaliseTimeZone, offsetLabel, timeZoneOptions, utcOffsetMinutes } from "./timeZones";

describe("proposedPreferences", () => {
  // Proves the record wins, then an offered stored language, then Japanese; zones likewise.
  it.each<
    [
      string,
      { language?: string; timezone?: string } | null,
      string | null,
      string | null,
      string,
      string,
    ]
  >([
    [
      "record values",
      { language: "vi", timezone: "Europe/Kiev" },
      "en",
      "Asia/Tokyo",
      "vi",
      "Europe/Kyiv",
    ],
    ["stored language, web view zone", {}, "en", "Asia/Saigon", "en", "Asia/Ho_Chi_Minh"],
    ["stored ko falls to Japanese", null, "ko", null, "ja", "Asia/Tokyo"],
    ["nothing at all", null, null, null, "ja", "Asia/Tokyo"],
  ])("%s", (_name, user, stored, zone, language, timezone) => {
    expect(proposedPreferences(user, stored, zone)).toEqual({ language, timezone });
  });

  // Proves both fields are needed, and a saved code outside the three falls back to English.
  it("needs both fields; unknown codes show English", () => {
    expect(hasPreferences({ language: "ja", timezone: "Asia/Tokyo" })).toBe(true);
    expect(hasPreferences({ language: "ja", timezone: "" })).toBe(false);
    expect(hasPreferences(null)).toBe(false);
    expect(interfaceLanguageFor("ko")).toBe("en");
    expect(interfaceLanguageFor("vi")).toBe("vi");
  });
});

describe("time zones", () => {
  const at = new Date("2026-01-15T00:00:00Z");

  // Proves old and regional names map to the current ones, others pass unchanged.
  it.each([
    ["Asia/Bangkok", "Asia/Ho_Chi_Minh"],
    ["Asia/Jakarta", "Asia/Ho_Chi_Minh"],
    ["Asia/Calcutta", "Asia/Kolkata"],
    ["Asia/Katmandu", "Asia/Kathmandu"],
    ["Asia/Rangoon", "Asia/Yangon"],
    ["Europe/Paris", "Europe/Paris"],
  ])("%s → %s", (zone, expected) => {
    expect(normaliseTimeZone(zone)).toBe(expected);
  });

  // Proves offsets are read for whole, half and negative zones, and labelled as the list shows them.
  it.each<[string, number | null, string]>([
    ["Asia/Ho_Chi_Minh", 420, "UTC+7"],
    ["Asia/Kolkata", 330, "UTC+5:30"],
    ["America/St_Johns", -210, "UTC-3:30"],
    ["UTC", 0, "UTC"],
    ["Not/AZone", null, "-"],
  ])("%s", (zone, minutes, label) => {
    expect(utcOffsetMinutes(zone, at)).toBe(minutes);
    expect(offsetLabel(minutes)).toBe(label);
  });

  // Proves the list drops duplicates after normalising and sorts by offset, then name.
  it("builds the sorted list", () => {
    const options = timeZoneOptions(
      ["Asia/Tokyo", "Asia/Bangkok", "Asia/Ho_Chi_Minh", "Asia/Seoul", "UTC"],
      at,
    );
    expect(options.map((option) => option.label)).toEqual([
      "UTC UTC",
      "UTC+7 Asia/Ho_Chi_Minh",
      "UTC+9 Asia/Seoul",
      "UTC+9 Asia/Tokyo",
    ]);
  });
});

describe("createPerUserLoader", () => {
  // Proves concurrent loads for one user share one request, another user gets its own.
  it("shares one request per user", async () => {
    const load = vi.fn(async () => "record");
    const loadFor = createPerUserLoader(load);
    await Promise.all([loadFor("u1"), loadFor("u1"), loadFor("u1")]);
    await loadFor("u2");
    expect(load).toHaveBeenCalledTimes(2);
  });

  // Proves a failed load does not block a later attempt.
  it("retries after a failure", async () => {
    const load = vi.fn().mockRejectedValueOnce(new Error("offline")).mockResolvedValue("record");
    const loadFor = createPerUserLoader(load);
    await expect(loadFor("u1")).rejects.toThrow("offline");
    await expect(loadFor("u1")).resolves.toBe("record");
  });
});
