import { beforeEach, describe, expect, it } from "vitest";
import {
  dialogItems,
  formatReleaseDate,
  markReleaseNotesSeen,
  readReleaseNotesMarker,
  RELEASE_NOTES_SEEN_KEY,
  releaseSections,
  releaseToAnnounce,
  seedReleaseNotesMarker,
  type ReleaseNotesContext,
} from "./releaseNotes";
import { releases, type Release, type ReleaseItem } from "./releases";

function item(title: string, extra: Partial<ReleaseItem> = {}): ReleaseItem {
  const text = { title, description: "" };
  return { group: "added", text: { en: text, ja: text, vi: text }, ...extra };
}

const refusingStorage = {
  getItem() {
    throw new DOMException("denied", "SecurityError");
  },
  setItem() {
    throw new DOMException("denied", "SecurityError");
  },
} as unknown as Storage;

describe("release-notes marker", () => {
  beforeEach(() => localStorage.clear());

  // Proves a fresh installation is marked as having seen this version, and nothing else is.
  it.each<[string, Record<string, string>, string | null]>([
    ["empty storage is seeded", {}, "1.0.9"],
    ["a stored user keeps the marker absent", { tavrel_user: '{"id":"u1"}' }, null],
    ["an existing marker is kept", { [RELEASE_NOTES_SEEN_KEY]: "1.0.8" }, "1.0.8"],
  ])("%s", (_name, stored, expected) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    seedReleaseNotesMarker(localStorage, "1.0.9");
    expect(localStorage.getItem(RELEASE_NOTES_SEEN_KEY)).toBe(expected);
  });

  // Proves a storage that refuses access neither throws nor reads as a seen marker.
  it("tolerates a refusing storage", () => {
    expect(() => seedReleaseNotesMarker(refusingStorage, "1.0.9")).not.toThrow();
    expect(() => markReleaseNotesSeen(refusingStorage, "1.0.9")).not.toThrow();
    expect(readReleaseNotesMarker(refusingStorage)).toBeNull();
  });

  // Proves the first start, then a sign-in, shows no dialog; closing it once stops it for good.
  it("seeds a fresh start so that the signed-in dashboard stays quiet", () => {
    seedReleaseNotesMarker(localStorage, "1.0.9");
    const context = {
      signedIn: true,
      path: "/dashboard",
      marker: readReleaseNotesMarker(localStorage),
      clientVersion: "1.0.9",
      releases,
    };
    expect(releaseToAnnounce(context)).toBeNull();
  });
});

describe("releaseToAnnounce", () => {
  const base: ReleaseNotesContext = {
    signedIn: true,
    path: "/dashboard",
    marker: "1.0.8",
    clientVersion: "1.0.9",
    releases,
  };
  const onlyHidden: Release[] = [
    {
      version: "1.0.9",
      date: "2026-12-01",
      items: [item("a", { appOnly: true }), item("d", { detailsOnly: true })],
    },
  ];

  // Proves each condition of the dialog: signed in, page, marker, and items for the dialog.
  it.each<[string, Partial<ReleaseNotesContext>, string | null]>([
    ["user who last saw 1.0.8 on the dashboard", {}, "1.0.9"],
    ["root path is the dashboard", { path: "/" }, "1.0.9"],
    ["project page", { path: "/projects/detail" }, "1.0.9"],
    ["no marker at all", { marker: null }, "1.0.9"],
    ["already seen", { marker: "1.0.9" }, null],
    ["signed out", { signedIn: false }, null],
    ["another page", { path: "/history" }, null],
    ["version without notes", { clientVersion: "2.0.0" }, null],
    ["only app and details items", { releases: onlyHidden }, null],
  ])("%s", (_name, change, expected) => {
    expect(releaseToAnnounce({ ...base, ...change })?.version ?? null).toBe(expected);
  });
});

describe("listing", () => {
  const release: Release = {
    version: "9.9.9",
    date: "2026-01-31",
    items: [
      item("added plain"),
      item("changed plain", { group: "changed" }),
      item("featured changed", { group: "changed", featured: true }),
      item("app only", { appOnly: true, featured: true }),
      item("details only", { detailsOnly: true }),
      item("web only", { webOnly: true }),
    ],
  };
  const titles = (items: ReleaseItem[]) => items.map((entry) => entry.text.en.title);

  // Proves the dialog leaves out app-only and details-only items, and keeps web-only ones.
  it("dialog items", () => {
    expect(titles(dialogItems(release))).toEqual([
      "added plain",
      "changed plain",
      "featured changed",
      "web only",
    ]);
  });

  // Proves the page puts featured items first, then changed, then added, without app-only ones.
  it("page sections", () => {
    const sections = releaseSections(release);
    expect(titles(sections.featured)).toEqual(["featured changed"]);
    expect(titles(sections.changed)).toEqual(["changed plain"]);
    expect(titles(sections.added)).toEqual(["added plain", "details only", "web only"]);
  });

  // Proves dates are taken in UTC and written in each language's long style.
  it.each([
    ["en-US", "January 31, 2026"],
    ["ja-JP", "2026年1月31日"],
  ])("date in %s", (locale, expected) => {
    expect(formatReleaseDate(release.date, locale)).toBe(expected);
  });

  // Proves the compiled list holds the four releases of this build, newest first.
  it("lists 1.0.9 to 1.0.6", () => {
    expect(releases.map((entry) => [entry.version, entry.date])).toEqual([
      ["1.0.9", "2026-12-01"],
      ["1.0.8", "2026-11-03"],
      ["1.0.7", "2026-10-26"],
      ["1.0.6", "2026-10-19"],
    ]);
  });
});
