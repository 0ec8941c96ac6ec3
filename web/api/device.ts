// The device identifier sent with every request and with the daily visit report.

/** Local-storage key of the device identifier (kept for good). */
export const DEVICE_ID_KEY = "tavrel_device_id";

const VALID_DEVICE_ID = /^[A-Za-z0-9._:-]{1,100}$/;

/** Whether a stored identifier can be sent as it is. */
export function isValidDeviceId(value: string): boolean {
  return VALID_DEVICE_ID.test(value);
}

function randomBase36(length: number): string {
  let text = "";
  while (text.length < length) text += Math.random().toString(36).slice(2);
  return text.slice(0, length);
}

function newDeviceId(): string {
  const source = globalThis.crypto;
  if (source && typeof source.randomUUID === "function") return source.randomUUID();
  return `${Date.now().toString(36)}-${randomBase36(10)}`;
}

/**
 * The identifier stored in `storage` when it is valid, else a new one that is stored first; null
 * when there is no storage or it refuses access.
 */
export function getDeviceId(storage: Storage | null | undefined): string | null {
  if (!storage) return null;
  try {
    const stored = storage.getItem(DEVICE_ID_KEY);
    if (stored !== null && isValidDeviceId(stored)) return stored;
    const created = newDeviceId();
    storage.setItem(DEVICE_ID_KEY, created);
    return created;
  } catch {
    return null;
  }
}
