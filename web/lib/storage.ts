// Guarded access to the web view's storage. A web view that refuses storage (private modes,
// blocked storage) behaves as if nothing were stored, and a refused write is simply not kept.
// Each key is declared by the code that owns it; this module knows none of them.

/** Local storage lasts across starts; session storage as long as the window. */
export type StorageArea = "local" | "session";

/** The page's storage of that area, or null where there is none or access is refused. */
export function storageArea(area: StorageArea = "local"): Storage | null {
  try {
    if (typeof window === "undefined") return null;
    return area === "local" ? window.localStorage : window.sessionStorage;
  } catch {
    return null;
  }
}

/** The stored value of `key`, or null. */
export function readItem(key: string, area: StorageArea = "local"): string | null {
  try {
    return storageArea(area)?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores `value` under `key`. */
export function writeItem(key: string, value: string, area: StorageArea = "local"): void {
  try {
    storageArea(area)?.setItem(key, value);
  } catch {
    // Not remembered; the caller's in-memory value still holds for this page.
  }
}

/** Removes `key`. */
export function removeItem(key: string, area: StorageArea = "local"): void {
  try {
    storageArea(area)?.removeItem(key);
  } catch {
    // Nothing stored can be removed either.
  }
}
