// Removes stale entries that earlier pages left in local storage.

/** Age limits of the clean-up, in milliseconds. */
export const storageCleanupLimits = {
  stopRequestMaxAgeMs: 120_000,
  meetingSetupMaxAgeMs: 2_592_000_000,
} as const;

const CHAT_PREFIX = "chat_";
const STOP_REQUEST_PREFIX = "tavrel.meetingStopRequested.";
const MEETING_SETUP_PREFIX = "tavrel.meetingSetup.";

function isStaleStopRequest(value: string | null, now: number): boolean {
  const requestedAt = Number(value);
  if (value === null || value.trim() === "" || !Number.isFinite(requestedAt) || requestedAt <= 0) {
    return true;
  }
  return now - requestedAt > storageCleanupLimits.stopRequestMaxAgeMs;
}

function isStaleMeetingSetup(value: string | null, now: number): boolean {
  if (value === null) return false;
  let savedAt: unknown;
  try {
    savedAt = (JSON.parse(value) as { savedAt?: unknown } | null)?.savedAt;
  } catch {
    return false; // Not ours to judge: only setups with a known age are removed.
  }
  return typeof savedAt === "number" && now - savedAt > storageCleanupLimits.meetingSetupMaxAgeMs;
}

function isStale(key: string, value: string | null, now: number): boolean {
  if (key.startsWith(CHAT_PREFIX)) return true;
  if (key.startsWith(STOP_REQUEST_PREFIX)) return isStaleStopRequest(value, now);
  if (key.startsWith(MEETING_SETUP_PREFIX)) return isStaleMeetingSetup(value, now);
  return false;
}

/**
 * Removes old chat drafts, stop requests older than two minutes (or without a valid time) and
 * meeting setups saved more than 30 days ago. A storage that refuses access ends the walk: the
 * clean-up is an optimisation and the page works without it.
 */
export function cleanUpStorage(storage: Storage, now: number): void {
  try {
    // Keys are collected first: removing while walking by index would skip the next key.
    const keys: string[] = [];
    for (let index = 0; index < storage.length; index++) {
      const key = storage.key(index);
      if (key !== null) keys.push(key);
    }
    for (const key of keys) {
      if (isStale(key, storage.getItem(key), now)) storage.removeItem(key);
    }
  } catch {
    // Private modes may refuse storage altogether.
  }
}
