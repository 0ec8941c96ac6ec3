// When the "what's new" dialog shows, and what the dialog and the release-notes page list.
import { sessionKeys } from "@/api/sessionStore";
import type { Release, ReleaseItem } from "./releases";

/** Local-storage key holding the version whose notes the user has seen. */
export const RELEASE_NOTES_SEEN_KEY = "tavrel.releaseNotes.seen";

/** Pages on which the dialog may open: the dashboard and a project's workspace. */
const DIALOG_PATHS: ReadonlySet<string> = new Set(["/", "/dashboard", "/projects/detail"]);

/**
 * On a fresh installation (no marker and no stored user) marks the running version as seen, so
 * that a new user is not greeted with old news. A refusing storage changes nothing.
 */
export function seedReleaseNotesMarker(storage: Storage, clientVersion: string): void {
  try {
    if (
      storage.getItem(RELEASE_NOTES_SEEN_KEY) === null &&
      storage.getItem(sessionKeys.user) === null
    ) {
      storage.setItem(RELEASE_NOTES_SEEN_KEY, clientVersion);
    }
  } catch {
    // Private modes refuse storage; the marker then stays unread.
  }
}

/** The stored marker, or null when there is none or storage refuses access. */
export function readReleaseNotesMarker(storage: Storage): string | null {
  try {
    return storage.getItem(RELEASE_NOTES_SEEN_KEY);
  } catch {
    return null;
  }
}

/** Records that the user has seen a version's notes (ignored when storage refuses). */
export function markReleaseNotesSeen(storage: Storage, version: string): void {
  try {
    storage.setItem(RELEASE_NOTES_SEEN_KEY, version);
  } catch {
    // Nothing to keep it in; the dialog may show again on the next page load.
  }
}

/** Items for the dialog: neither the mobile app's nor the details-only ones. */
export function dialogItems(release: Release): ReleaseItem[] {
  return release.items.filter((item) => !item.appOnly && !item.detailsOnly);
}

/** The facts that decide whether the dialog opens. */
export type ReleaseNotesContext = {
  readonly signedIn: boolean;
  readonly path: string;
  readonly marker: string | null;
  readonly clientVersion: string;
  readonly releases: readonly Release[];
};

/** The release to announce, or null when the dialog stays closed. */
export function releaseToAnnounce(context: ReleaseNotesContext): Release | null {
  if (!context.signedIn || !DIALOG_PATHS.has(context.path)) return null;
  if (context.marker === context.clientVersion) return null;
  const release = context.releases.find((entry) => entry.version === context.clientVersion);
  if (!release || dialogItems(release).length === 0) return null;
  return release;
}

/** A release as the release-notes page shows it. */
export type ReleaseSections = {
  readonly featured: ReleaseItem[];
  readonly changed: ReleaseItem[];
  readonly added: ReleaseItem[];
};

/** Featured items first, then the others under "Changed" and "Added"; app-only items left out. */
export function releaseSections(release: Release): ReleaseSections {
  const shown = release.items.filter((item) => !item.appOnly);
  const rest = shown.filter((item) => !item.featured);
  return {
    featured: shown.filter((item) => item.featured),
    changed: rest.filter((item) => item.group === "changed"),
    added: rest.filter((item) => item.group === "added"),
  };
}

/** A release day ("YYYY-MM-DD") in the long date style of a locale, taken in UTC. */
export function formatReleaseDate(date: string, locale: string): string {
  return new Intl.DateTimeFormat(locale, { dateStyle: "long", timeZone: "UTC" }).format(
    new Date(`${date}T00:00:00Z`),
  );
}
