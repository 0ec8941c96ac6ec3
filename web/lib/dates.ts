// Dates as the backend writes them, and how long ago they were.

const hasZone = /(?:z|[+-]\d{2}(?::?\d{2})?)$/i;
const hasTime = /\d[T ]\d{1,2}:/;

/** The moment of a date-time text, reading one without a zone as UTC; null when invalid. */
export function parseBackendDate(text: string | null | undefined): Date | null {
  const value = (text ?? "").trim();
  if (value === "") return null;
  const utc = hasTime.test(value) && !hasZone.test(value) ? `${value}Z` : value;
  const date = new Date(utc);
  return Number.isNaN(date.getTime()) ? null : date;
}

const units: ReadonlyArray<[Intl.RelativeTimeFormatUnit, number, number]> = [
  ["second", 1, 60],
  ["minute", 60, 3600],
  ["hour", 3600, 86400],
  ["day", 86400, Infinity],
];

/** The age as relative time in `locale` ("now", "5 minutes ago", "yesterday"). */
export function relativeAge(date: Date, now: Date, locale: string): string {
  const seconds = (date.getTime() - now.getTime()) / 1000;
  const format = new Intl.RelativeTimeFormat(locale, { numeric: "auto" });
  const [unit, size] = units.find(([, , limit]) => Math.abs(seconds) < limit) ?? units[3]!;
  return format.format(Math.trunc(seconds / size) || 0, unit);
}
