// What this browser remembers about one meeting: the set-up chosen for it (read to preset the
// meeting page and to decide an automatic start) and when the user last asked to end it (so that a
// reload right after "End meeting" does not resume the meeting).
import { readItem, removeItem, writeItem } from "@/lib/storage";

/** How long a stop request keeps a reload from resuming the meeting. */
export const stopMarkerLifetimeMs = 120_000;

/** The audio and language set-up of a meeting as this browser saved it. */
export type MeetingSetup = {
  savedAt: number;
  autoStart: boolean;
  audioSourceMode: string;
  audioInputDeviceId?: string;
  /** The chosen device's name, as the backend keeps it beside the id. */
  audioInputDeviceLabel?: string;
  speechLanguages: string[];
  enableTranslation: boolean;
  translationMode: "one_way" | "two_way";
  translationLanguage?: string;
  translationLanguageA?: string;
  translationLanguageB?: string;
  ttsEnabled: boolean;
  deepTranslation?: boolean;
  ttsLanguage?: string;
  ttsVoice?: string;
  ttsLanguageSettings?: Record<string, { enabled: boolean; voice?: string }>;
  summaryLanguage?: string;
};

/** Storage key of a meeting's set-up. */
export function meetingSetupKey(recordingId: string): string {
  return `tavrel.meetingSetup.${recordingId}`;
}

/** Storage key of a meeting's last stop request. */
export function stopMarkerKey(recordingId: string): string {
  return `tavrel.meetingStopRequested.${recordingId}`;
}

/** The saved set-up, or null when none is stored or it is unreadable. */
export function readMeetingSetup(recordingId: string): MeetingSetup | null {
  const stored = readItem(meetingSetupKey(recordingId));
  if (stored === null) return null;
  try {
    const setup: unknown = JSON.parse(stored);
    const fields = setup as Partial<MeetingSetup> | null;
    if (typeof fields !== "object" || fields === null || Array.isArray(fields)) return null;
    if (typeof fields.autoStart !== "boolean" || !Array.isArray(fields.speechLanguages))
      return null;
    return fields as MeetingSetup;
  } catch {
    return null;
  }
}

/** Saves the set-up stamped with the time of saving. */
export function writeMeetingSetup(
  recordingId: string,
  setup: Omit<MeetingSetup, "savedAt">,
  now: number = Date.now(),
): void {
  writeItem(meetingSetupKey(recordingId), JSON.stringify({ ...setup, savedAt: now }));
}

/** Notes that the user asked to end the meeting now. */
export function markStopRequested(recordingId: string, now: number = Date.now()): void {
  writeItem(stopMarkerKey(recordingId), String(now));
}

/** Forgets the stop request (a new start). */
export function clearStopRequested(recordingId: string): void {
  removeItem(stopMarkerKey(recordingId));
}

/**
 * Whether the user asked to end the meeting within the last two minutes. An older or unreadable
 * marker is removed.
 */
export function stopRecentlyRequested(recordingId: string, now: number = Date.now()): boolean {
  const stored = readItem(stopMarkerKey(recordingId));
  if (stored === null) return false;
  const requestedAt = /^\d+$/.test(stored) ? Number(stored) : Number.NaN;
  const age = now - requestedAt;
  if (Number.isFinite(age) && age >= 0 && age <= stopMarkerLifetimeMs) return true;
  clearStopRequested(recordingId);
  return false;
}
