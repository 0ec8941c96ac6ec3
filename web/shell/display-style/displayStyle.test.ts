import { beforeEach, describe, expect, it } from "vitest";
import { beginSession, beginSignOut, noteUserEdit } from "@/api/sessionState";
import { sessionKeys } from "@/api/sessionStore";
import { deferred } from "@/api/testing/fakeBackend";
import type { UiStyle } from "@/api/types";
import {
  applyDisplayStyle,
  createStyleSyncRunner,
  DEFAULT_FONT_FAMILY,
  displayStyleDefaults,
} from "./displayStyle";

const USER = { id: "u1", email: "a@example.com", name: "A" };
const FETCHED: UiStyle = { font_size: 18, font_family: "Georgia" };
const T0 = 10_000_000;

function storedStyle(): unknown {
  return JSON.parse(localStorage.getItem(sessionKeys.user) ?? "{}").ui_style;
}

beforeEach(() => {
  localStorage.clear();
  beginSession();
  localStorage.setItem(sessionKeys.accessToken, "t");
  localStorage.setItem(sessionKeys.user, JSON.stringify(USER));
});

describe("style sync", () => {
  // Proves a due fetch stores the style and writes the fetch time first.
  it("stores a fetched style", async () => {
    const runner = createStyleSyncRunner(async () => FETCHED);
    const updated = await runner.run(T0);
    expect(updated?.ui_style).toEqual(FETCHED);
    expect(storedStyle()).toEqual(FETCHED);
    expect(localStorage.getItem(sessionKeys.styleFetchedAt)).toBe(String(T0));
  });

  // Proves the 15-minute pause counts from the stored fetch time, also across runners.
  it.each([
    [displayStyleDefaults.refetchAfterMs, 0],
    [displayStyleDefaults.refetchAfterMs + 1, 1],
  ])("after %i ms fetches %i times", async (elapsed, fetches) => {
    localStorage.setItem(sessionKeys.styleFetchedAt, String(T0));
    let count = 0;
    const runner = createStyleSyncRunner(async () => {
      count += 1;
      return FETCHED;
    });
    await runner.run(T0 + elapsed);
    expect(count).toBe(fetches);
  });

  // Proves a fetch in flight is joined, not repeated.
  it("joins a fetch in flight", async () => {
    const release = deferred<UiStyle>();
    let count = 0;
    const runner = createStyleSyncRunner(() => {
      count += 1;
      return release.promise;
    });
    const first = runner.run(T0);
    const second = runner.run(T0 + 1);
    release.resolve(FETCHED);
    expect(await second).toEqual(await first);
    expect(count).toBe(1);
  });

  // Proves late replies are dropped when the record, the session or the user changed meanwhile.
  it.each([
    ["an explicit change of the record", () => noteUserEdit()],
    ["a sign-out", () => beginSignOut()],
    [
      "another user",
      () => localStorage.setItem(sessionKeys.user, JSON.stringify({ ...USER, id: "u2" })),
    ],
    ["a new token", () => localStorage.setItem(sessionKeys.accessToken, "t2")],
  ])("drops the reply after %s", async (_name, change) => {
    const release = deferred<UiStyle>();
    const runner = createStyleSyncRunner(() => release.promise);
    const pending = runner.run(T0);
    change();
    release.resolve(FETCHED);
    expect(await pending).toBeNull();
    expect(storedStyle()).toBeUndefined();
  });
});

describe("applyDisplayStyle", () => {
  // Proves the style is applied with its variables and class, and removed completely.
  it("applies and removes", () => {
    const page = document.implementation.createHTMLDocument();
    const body = page.body;
    applyDisplayStyle(page, { font_size: 16, font_family: DEFAULT_FONT_FAMILY });
    expect(body.style.fontSize).toBe("16px");
    expect(body.style.getPropertyValue("--user-font-size")).toBe("16px");
    expect(body.style.getPropertyValue("--user-font-family")).toContain(
      "var(--font-inter-self-hosted)",
    );
    expect(body.classList.contains("user-style-active")).toBe(true);
    applyDisplayStyle(page, null);
    expect(body.getAttribute("style") ?? "").toBe("");
    expect(page.documentElement.getAttribute("style") ?? "").toBe("");
    expect(body.classList.contains("user-style-active")).toBe(false);
  });

  // Proves the root size moves with the chosen size, so rem-sized headings keep above body text.
  it.each([
    [14, "100%"],
    [20, "142.8571%"],
    [12, "85.7143%"],
  ])("at %i px sets the root to %s", (size, expected) => {
    const page = document.implementation.createHTMLDocument();
    applyDisplayStyle(page, { font_size: size, font_family: "Georgia" });
    expect(page.documentElement.style.fontSize).toBe(expected);
  });
});
