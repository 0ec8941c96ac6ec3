// The daily visit report: one report per user and calendar day in Ho Chi Minh City time.
import { postVisit } from "@/api/auth";
import { getDeviceId } from "@/api/device";
import { isDesktopApp } from "@/lib/config";
import { readItem, storageArea, writeItem } from "@/lib/storage";

/** Settings of the visit report. */
export const visitReportDefaults = {
  /** Followed by the user id; holds the day of the last reported visit. */
  lastVisitKeyPrefix: "tavrel_last_visit:",
  timeZone: "Asia/Ho_Chi_Minh",
  intervalMs: 3_600_000,
} as const;

const dayFormat = new Intl.DateTimeFormat("en-CA", {
  timeZone: visitReportDefaults.timeZone,
  year: "numeric",
  month: "2-digit",
  day: "2-digit",
});

/** The calendar day of `nowMs` in the report's time zone, "YYYY-MM-DD". */
export function visitDay(nowMs: number): string {
  const parts = Object.fromEntries(
    dayFormat.formatToParts(new Date(nowMs)).map((part) => [part.type, part.value]),
  );
  return `${parts.year}-${parts.month}-${parts.day}`;
}

/** What a report attempt did. */
export type VisitOutcome = "reported" | "already-reported" | "running" | "no-device" | "failed";

const running = new Set<string>();

/** Reports today's visit of `userId` unless it was reported already or is being reported. */
export async function reportVisit(
  userId: string,
  nowMs: number = Date.now(),
): Promise<VisitOutcome> {
  const day = visitDay(nowMs);
  const key = `${visitReportDefaults.lastVisitKeyPrefix}${userId}`;
  if (readItem(key) === day) return "already-reported";
  const runKey = `${userId}\n${day}`;
  if (running.has(runKey)) return "running";
  const deviceId = getDeviceId(storageArea());
  if (deviceId === null) return "no-device";
  running.add(runKey);
  try {
    await postVisit(deviceId, isDesktopApp ? "desktop" : "web");
    writeItem(key, day);
    return "reported";
  } catch {
    // Nothing is stored, so the next trigger tries again.
    return "failed";
  } finally {
    running.delete(runKey);
  }
}
