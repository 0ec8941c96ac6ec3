import { describe, expect, it } from "vitest";
import { badgeText, groupNotifications } from "./notificationDates";
import type { AppNotification } from "@/api/notifications";

// The tests run in a fixed zone so that "local day" is known: see the TZ set below.
process.env.TZ = "Asia/Tokyo";

const at = (created_at: string, id = created_at): AppNotification => ({
  id,
  type: "project_created",
  read: false,
  created_at,
});

describe("notification dates", () => {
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
