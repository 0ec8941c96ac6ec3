// Local storage, or null where the web view refuses it (private modes, blocked storage).

/** The page's local storage, or null when it cannot be reached. */
export function browserLocalStorage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

/** One local-storage value, or null when it is absent or storage refuses access. */
export function readLocalItem(key: string): string | null {
  try {
    return browserLocalStorage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}
