import { describe, expect, it } from "vitest";
import {
  badgeText,
  groupNotifications,
  parseNotificationDate,
  relativeAge,
} from "./notificationDates";
import type { AppNotification } from "./notificationTypes";

// The tests run in a fixed zone so that "local day" is known: see the TZ set below.
process.env.TZ = "Asia/Tokyo";

const at = (created_at: string, id = created_at): AppNotification => ({
  id,
  type: "project_created",
  read: false,
  created_at,
});

describe("notification dates", () => {
  // Proves a time without a zone is read as UTC and one with a zone as given.
  it.each<[string, string | null]>([
    ["2026-12-15T14:50:00", "2026-12-15T14:50:00.000Z"],
    ["2026-12-15 14:50:00.123", "2026-12-15T14:50:00.123Z"],
    ["2026-12-15T14:50:00+09:00", "2026-12-15T05:50:00.000Z"],
    ["2026-12-15T14:50:00Z", "2026-12-15T14:50:00.000Z"],
    ["not a date", null],
    ["", null],
  ])("parses %s", (text, iso) => {
    expect(parseNotificationDate(text)?.toISOString() ?? null).toBe(iso);
  });

  // Proves grouping by local day: 23:50 yesterday local (given in UTC without a zone) is
  // "Yesterday", undated items join the group before them, and older days show the date.
  it("groups consecutive items by local day", () => {
    const now = new Date("2026-12-16T10:00:00+09:00");
    const items = [
      at("2026-12-16T00:30:00Z", "today"),
      at("bad", "undated"),
      at("2026-12-15T14:50:00", "yesterday-late"), // 23:50 on 15 December in Tokyo
      at("2026-12-14T15:10:00Z", "yesterday-early"), // 00:10 on 15 December in Tokyo
      at("2026-12-01T03:00:00Z", "older"),
    ];
    const groups = groupNotifications(items, now, "en").map((g) => [
      g.label,
      g.items.map((i) => i.id),
    ]);
    expect(groups).toEqual([
      ["Today", ["today", "undated"]],
      ["Yesterday", ["yesterday-late", "yesterday-early"]],
      ["Dec 1, 2026", ["older"]],
    ]);
    expect(groupNotifications(items.slice(0, 1), now, "ja")[0]?.label).toBe("今日");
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

  // Proves the badge: none at 0, the number up to 9, "9+" above.
  it.each<[number, string | null]>([
    [0, null],
    [1, "1"],
    [9, "9"],
    [12, "9+"],
  ])("badge for %i", (count, text) => {
    expect(badgeText(count)).toBe(text);
  });
});
