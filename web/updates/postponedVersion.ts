// The version the user chose "Later" for lives in session storage, which lasts as long as the
// window: every start of the program asks again. Storage that refuses access counts as empty.
import { readItem, removeItem, writeItem } from "@/lib/storage";
import { updateDefaults } from "./updateDefaults";

/** The postponed version, or "" when there is none. */
export function readPostponedVersion(): string {
  return readItem(updateDefaults.postponedKey, "session") ?? "";
}

/** Remembers `version` as postponed; "" forgets it. A refused storage means the dialog asks again. */
export function writePostponedVersion(version: string): void {
  if (version === "") removeItem(updateDefaults.postponedKey, "session");
  else writeItem(updateDefaults.postponedKey, version, "session");
}
