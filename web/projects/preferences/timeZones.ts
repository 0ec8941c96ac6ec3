// Time zones of the account preferences: normalised names, UTC offsets and the offered list.

// Names the backend should never see: regional duplicates and renamed zones.
const TIME_ZONE_ALIASES: Readonly<Record<string, string>> = {
  "Asia/Saigon": "Asia/Ho_Chi_Minh",
  "Asia/Bangkok": "Asia/Ho_Chi_Minh",
  "Asia/Jakarta": "Asia/Ho_Chi_Minh",
  "Asia/Calcutta": "Asia/Kolkata",
  "Europe/Kiev": "Europe/Kyiv",
  "Asia/Katmandu": "Asia/Kathmandu",
  "Asia/Rangoon": "Asia/Yangon",
};

/** The zone used when neither the account nor the web view names one. */
export const DEFAULT_TIME_ZONE = "Asia/Tokyo";

/** A zone under its current, preferred name. */
export function normaliseTimeZone(zone: string): string {
  const trimmed = zone.trim();
  return TIME_ZONE_ALIASES[trimmed] ?? trimmed;
}

/** The zone's offset from UTC in minutes at `at`, or null when the zone is unknown. */
export function utcOffsetMinutes(zone: string, at: Date): number | null {
  let name: string | undefined;
  try {
    name = new Intl.DateTimeFormat("en-US", { timeZone: zone, timeZoneName: "longOffset" })
      .formatToParts(at)
      .find((part) => part.type === "timeZoneName")?.value;
  } catch {
    return null;
  }
  if (name === "GMT") return 0;
  const match = /^GMT([+-])(\d{1,2}):?(\d{2})?$/.exec(name ?? "");
  if (!match) return null;
  const minutes = Number(match[2]) * 60 + Number(match[3] ?? 0);
  return match[1] === "-" ? -minutes : minutes;
}

/** "UTC+7", "UTC+5:30", "UTC-3:30", "UTC" for zero, "-" when unknown. */
export function offsetLabel(minutes: number | null): string {
  if (minutes === null) return "-";
  if (minutes === 0) return "UTC";
  const sign = minutes > 0 ? "+" : "-";
  const hours = Math.floor(Math.abs(minutes) / 60);
  const rest = Math.abs(minutes) % 60;
  return rest === 0 ? `UTC${sign}${hours}` : `UTC${sign}${hours}:${String(rest).padStart(2, "0")}`;
}

/** One entry of the time-zone list. */
export type TimeZoneOption = { zone: string; label: string };

/** The zones normalised and without duplicates, by offset and then name, labelled with offsets. */
export function timeZoneOptions(zones: readonly string[], at: Date): TimeZoneOption[] {
  const unique = [...new Set(zones.map(normaliseTimeZone))];
  const withOffsets = unique.map((zone) => ({ zone, offset: utcOffsetMinutes(zone, at) }));
  withOffsets.sort(
    (a, b) =>
      (a.offset ?? Number.MAX_SAFE_INTEGER) - (b.offset ?? Number.MAX_SAFE_INTEGER) ||
      a.zone.localeCompare(b.zone),
  );
  return withOffsets.map(({ zone, offset }) => ({ zone, label: `${offsetLabel(offset)} ${zone}` }));
}
