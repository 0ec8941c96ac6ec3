// The version the user chose "Later" for lives in session storage, which lasts as long as the
// window: every start of the program asks again. Storage that refuses access counts as empty.
import { updateDefaults } from "./updateDefaults";

function sessionStore(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

/** The postponed version, or "" when there is none. */
export function readPostponedVersion(): string {
  try {
    return sessionStore()?.getItem(updateDefaults.postponedKey) ?? "";
  } catch {
    return "";
  }
}

/** Remembers `version` as postponed; "" forgets it. */
export function writePostponedVersion(version: string): void {
  try {
    const store = sessionStore();
    if (version === "") store?.removeItem(updateDefaults.postponedKey);
    else store?.setItem(updateDefaults.postponedKey, version);
  } catch {
    // A refused storage only means the dialog asks again; nothing to report.
  }
}
