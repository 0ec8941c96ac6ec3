// Dates of notifications: day groups and the unread badge.
import type { AppNotification } from "@/api/notifications";
import { localeOf, type LanguageCode } from "@/i18n/languages";
import { parseBackendDate } from "@/lib/dates";

function sameLocalDay(a: Date, b: Date): boolean {
  return (
    a.getFullYear() === b.getFullYear() &&
    a.getMonth() === b.getMonth() &&
    a.getDate() === b.getDate()
  );
}

const dayWords: Record<LanguageCode, { today: string; yesterday: string }> = {
  en: { today: "Today", yesterday: "Yesterday" },
  ja: { today: "今日", yesterday: "昨日" },
  vi: { today: "Hôm nay", yesterday: "Hôm qua" },
};

/** "Today", "Yesterday" or the date with year, short month and day in the language's locale. */
export function dayLabel(date: Date, now: Date, language: LanguageCode): string {
  if (sameLocalDay(date, now)) return dayWords[language].today;
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (sameLocalDay(date, yesterday)) return dayWords[language].yesterday;
  return date.toLocaleDateString(localeOf(language), {
    year: "numeric",
    month: "short",
    day: "numeric",
  });
}

/** A run of consecutive notifications under one day heading. */
export type NotificationGroup = {
  label: string;
  items: AppNotification[];
};

/**
 * Groups the list in the order received; an item without a valid date takes the label of the
 * group before it (today's for the first one).
 */
export function groupNotifications(
  items: readonly AppNotification[],
  now: Date,
  language: LanguageCode,
): NotificationGroup[] {
  const groups: NotificationGroup[] = [];
  let label = dayWords[language].today;
  for (const item of items) {
    const date = parseBackendDate(item.created_at);
    if (date) label = dayLabel(date, now, language);
    const last = groups.at(-1);
    if (last && last.label === label) last.items.push(item);
    else groups.push({ label, items: [item] });
  }
  return groups;
}

/** The badge text for an unread count: none at 0, "9+" above 9. */
export function badgeText(count: number): string | null {
  if (!(count > 0)) return null;
  return count > 9 ? "9+" : String(Math.floor(count));
}
