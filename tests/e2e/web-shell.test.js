// The web client's shell in headless Chromium against the loopback harness, with the backend
// stood in by routing: language switching, the release-notes dialog and the desktop runtime.
import assert from "node:assert/strict";
import { after, before, beforeEach, test } from "node:test";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

const API_ORIGIN = process.env.TAVREL_API_ORIGIN ?? "https://api.tavrel.app";
const USER = {
  id: "u-1",
  email: "mai@example.com",
  name: "Mai Tran",
  is_admin: false,
  language: "en",
  timezone: "Asia/Tokyo",
  ui_style: { font_size: 14, font_family: "Inter, system-ui, sans-serif" },
};

let server;
let browser;
let pageErrors;

/** The backend as the client's calls expect it; anything else answers 404 with a `detail`. */
async function routeBackend(context) {
  await context.route(`${API_ORIGIN}/**`, (route) => {
    const { pathname } = new URL(route.request().url());
    const json = (body, status = 200) =>
      route.fulfill({
        status,
        contentType: "application/json",
        headers: { "Access-Control-Allow-Origin": "*" },
        body: JSON.stringify(body),
      });
    if (route.request().method() === "OPTIONS") {
      return route.fulfill({
        status: 204,
        headers: {
          "Access-Control-Allow-Origin": "*",
          "Access-Control-Allow-Headers": "*",
          "Access-Control-Allow-Methods": "GET, POST, PATCH, DELETE",
        },
      });
    }
    if (pathname === "/api/v1/auth/me") return json(USER);
    if (pathname === "/api/v1/auth/me/style") return json(USER.ui_style);
    if (pathname === "/api/v1/auth/visit") return json({ ok: true });
    if (pathname === "/api/v1/notifications/unread-count") return json({ unread_count: 0 });
    if (pathname === "/api/v1/notifications") return json({ items: [], unread_count: 0 });
    return json({ detail: "not_found" }, 404);
  });
}

/** A fake of the desktop shell's page runtime that records the window operations it receives. */
const FAKE_RUNTIME = `
  window.windowCalls = [];
  const record = (name) => async () => { window.windowCalls.push(name); };
  export const OS = "linux";
  export const Window = {
    Minimise: record("Minimise"),
    ToggleMaximise: record("ToggleMaximise"),
    Close: record("Close"),
    async IsMaximised() { return false; },
  };
  export const Events = { On() { return () => {}; } };`;

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser();
  await routeBackend(browser.context);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

beforeEach(() => {
  pageErrors = [];
});

/** Opens a page on the app's origin with the given local storage, then loads `path`. */
async function openWith(storage, path) {
  const page = await browser.context.newPage();
  page.on("pageerror", (error) => pageErrors.push(error));
  await page.goto(`${server.origin}/404-seed`);
  await page.evaluate((entries) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, storage);
  await page.goto(`${server.origin}${path}`);
  return page;
}

function signedIn(extra = {}) {
  return {
    tavrel_access_token: "header.payload.signature",
    tavrel_user: JSON.stringify(USER),
    "tavrel.releaseNotes.seen": "1.0.9",
    ...extra,
  };
}

const accountMenu = (page, name) => page.getByRole("button", { name });

test("switching the language changes the texts and the lang attribute, and survives a reload", async () => {
  const page = await openWith(signedIn({ tavrel_language: "en" }), "/");
  try {
    await accountMenu(page, "Account menu").click();
    await page.getByRole("menuitem", { name: "Sign out" }).waitFor();
    assert.equal(await page.locator("html").getAttribute("lang"), "en");

    await page.locator('[data-language="vi"]').click();
    await page.getByRole("menuitem", { name: "Đăng xuất" }).waitFor();
    assert.equal(await page.locator("html").getAttribute("lang"), "vi");
    assert.equal(await page.locator('[data-language="vi"]').getAttribute("aria-pressed"), "true");
    assert.equal(await page.evaluate(() => localStorage.getItem("tavrel_language")), "vi");

    await page.reload();
    await accountMenu(page, "Menu tài khoản").click();
    await page.getByRole("menuitem", { name: "Đăng xuất" }).waitFor();
    assert.equal(await page.locator("html").getAttribute("lang"), "vi");
    assert.deepEqual(pageErrors, []);
  } finally {
    await page.close();
  }
});

test("the release-notes dialog shows once for a user who last saw 1.0.8", async () => {
  const page = await openWith(signedIn({ "tavrel.releaseNotes.seen": "1.0.8" }), "/");
  try {
    const dialog = page.getByRole("dialog", { name: "What’s new in Tavrel" });
    await dialog.waitFor();
    assert.match(await dialog.textContent(), /Version 1\.0\.9/);
    assert.doesNotMatch(await dialog.textContent(), /Scan to sign in/, "app-only items stay out");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    assert.equal(
      await page.evaluate(() => localStorage.getItem("tavrel.releaseNotes.seen")),
      "1.0.9",
    );

    await page.reload();
    await accountMenu(page, "Account menu").waitFor();
    // The marker is read in the same start-up pass that draws the header.
    assert.equal(await page.getByRole("dialog").count(), 0);
  } finally {
    await page.close();
  }
});

test("a first start with empty storage marks this version as seen and shows no dialog", async () => {
  const page = await openWith({}, "/auth/login");
  try {
    await page.waitForFunction(() => localStorage.getItem("tavrel.releaseNotes.seen") !== null);
    assert.equal(
      await page.evaluate(() => localStorage.getItem("tavrel.releaseNotes.seen")),
      "1.0.9",
    );
    await page.evaluate((user) => {
      localStorage.setItem("tavrel_access_token", "header.payload.signature");
      localStorage.setItem("tavrel_user", JSON.stringify(user));
    }, USER);
    await page.goto(`${server.origin}/`);
    await accountMenu(page, "Account menu").waitFor();
    assert.equal(await page.getByRole("dialog").count(), 0);
  } finally {
    await page.close();
  }
});

test("without the desktop runtime the page still works and the window buttons do nothing", async () => {
  const page = await openWith(signedIn(), "/");
  try {
    await accountMenu(page, "Account menu").waitFor();
    await page.getByRole("button", { name: "Minimise" }).click();
    await accountMenu(page, "Account menu").click();
    await page.getByRole("menuitem", { name: "Style" }).click();
    await page.getByRole("dialog", { name: "Personal style" }).waitFor();
    assert.equal(await page.locator("html").getAttribute("data-desktop-os"), null);
    assert.deepEqual(pageErrors, []);
  } finally {
    await page.close();
  }
});

test("with the desktop runtime the OS is marked, the bars drag the window and the buttons reach it", async () => {
  const context = browser.context;
  await context.route("**/__tavrel/runtime.js", (route) =>
    route.fulfill({ contentType: "text/javascript", body: FAKE_RUNTIME }),
  );
  try {
    const page = await openWith(signedIn(), "/release-notes");
    try {
      await page.waitForFunction(() => document.documentElement.dataset.desktopOs === "linux");
      assert.equal(await page.locator("html").getAttribute("data-desktop-titlebar"), "");
      const drag = (selector) =>
        page
          .locator(selector)
          .first()
          .evaluate((element) =>
            getComputedStyle(element).getPropertyValue("--tavrel-drag").trim(),
          );
      assert.equal(await drag("[data-desktop-titlebar-bar]"), "drag");
      assert.equal(await drag("[data-desktop-titlebar-bar] button"), "no-drag");

      await page.getByRole("button", { name: "Minimise" }).click();
      await page.getByRole("button", { name: "Maximise" }).click();
      await page.waitForFunction(() => window.windowCalls.length === 2);
      assert.deepEqual(await page.evaluate(() => window.windowCalls), [
        "Minimise",
        "ToggleMaximise",
      ]);

      // Signed in on the dashboard the header itself is the title bar; no separate bar.
      await page.goto(`${server.origin}/`);
      await accountMenu(page, "Account menu").waitFor();
      assert.equal(await page.locator("html").getAttribute("data-desktop-titlebar"), null);
      assert.equal(await drag("header"), "drag");
      assert.deepEqual(pageErrors, []);
    } finally {
      await page.close();
    }
  } finally {
    await context.unroute("**/__tavrel/runtime.js");
  }
});

test("the window close button keeps a visible icon on its danger colour while hovered", async () => {
  const page = await openWith(signedIn(), "/");
  try {
    const close = page.getByRole("button", { name: "Close window" });
    await close.hover();
    const colours = await close.evaluate((element) => {
      const style = getComputedStyle(element);
      return { background: style.backgroundColor, text: style.color };
    });
    assert.deepEqual(colours, { background: "rgb(220, 38, 38)", text: "rgb(255, 255, 255)" });
  } finally {
    await page.close();
  }
});

test("a 20 px display style sizes headings above the body text, not below it", async () => {
  const large = { ...USER, ui_style: { font_size: 20, font_family: USER.ui_style.font_family } };
  const page = await openWith(
    signedIn({
      tavrel_user: JSON.stringify(large),
      // A fresh fetch time keeps the stand-in's 14 px style from replacing the stored one.
      "tavrel.uiStyle.lastFetchedAt.v1": String(Date.now()),
    }),
    "/",
  );
  try {
    await page.waitForFunction(() => document.body.classList.contains("user-style-active"));
    // The header and the page's view load after the document; measure once both are drawn.
    await page.locator("header h1").waitFor();
    await page.getByRole("heading", { level: 2, name: "Project Dashboard", exact: true }).waitFor();
    const sizes = await page.evaluate(() => {
      const px = (element) => parseFloat(getComputedStyle(element).fontSize);
      return {
        body: px(document.body),
        header: px(document.querySelector("header h1")),
        dashboard: px(
          [...document.querySelectorAll("h2")].find((h) => h.textContent === "Project Dashboard"),
        ),
      };
    });
    assert.equal(sizes.body, 20);
    assert.ok(sizes.header >= sizes.body, `header ${sizes.header}px under body ${sizes.body}px`);
    assert.ok(
      sizes.dashboard > sizes.body,
      `title ${sizes.dashboard}px under body ${sizes.body}px`,
    );
  } finally {
    await page.close();
  }
});

// A heading one character too wide for its line would, broken anywhere, leave "ト" alone.
test("a Japanese heading wraps between phrases, never leaving a lone kana", async () => {
  const page = await openWith({ tavrel_language: "ja" }, "/auth/login");
  try {
    await page.waitForFunction(() => document.documentElement.lang === "ja");
    const lines = await page.evaluate(() => {
      const heading = document.createElement("h1");
      heading.style.cssText = "font-size: 24px; width: max-content";
      heading.textContent = "会議のプロジェクト";
      document.body.prepend(heading);
      const text = heading.firstChild;
      const range = document.createRange();
      range.setStart(text, text.length - 1);
      range.setEnd(text, text.length);
      const lastWidth = range.getBoundingClientRect().width;
      heading.style.width = `${heading.getBoundingClientRect().width - lastWidth / 2}px`;
      const rows = new Map();
      for (let i = 0; i < text.length; i += 1) {
        range.setStart(text, i);
        range.setEnd(text, i + 1);
        const top = Math.round(range.getBoundingClientRect().top);
        rows.set(top, (rows.get(top) ?? "") + text.data[i]);
      }
      return [...rows.values()];
    });
    assert.ok(lines.length >= 2, `one line: ${lines}`);
    assert.ok(lines.at(-1).length > 1, `a lone character on the last line: ${lines.join(" / ")}`);
    assert.ok(
      !lines.some((line) => line.endsWith("プロジェク")),
      `split word: ${lines.join(" / ")}`,
    );
  } finally {
    await page.close();
  }
});

test("the release notes and the language and time zone dialog are met one at a time", async () => {
  const { timezone: _unset, ...withoutZone } = USER;
  const saved = [];
  const page = await browser.context.newPage();
  page.on("pageerror", (error) => pageErrors.push(error));
  // Credentialed cross-origin calls need the page's own origin named, not "*".
  const cors = {
    "Access-Control-Allow-Origin": server.origin,
    "Access-Control-Allow-Credentials": "true",
    "Access-Control-Allow-Headers":
      "Authorization, Content-Type, X-App-Type, X-App-Version, X-App-Platform, X-Device-Id",
    "Access-Control-Allow-Methods": "GET, PATCH",
  };
  await page.route(`${API_ORIGIN}/api/v1/auth/me**`, (route) => {
    const request = route.request();
    const reply = (body) =>
      route.fulfill({ contentType: "application/json", headers: cors, body: JSON.stringify(body) });
    if (request.method() === "OPTIONS") return route.fulfill({ status: 204, headers: cors });
    if (new URL(request.url()).pathname === "/api/v1/auth/me/preferences") {
      saved.push(request.postDataJSON());
      return reply({ ...USER, ...request.postDataJSON() });
    }
    if (new URL(request.url()).pathname === "/api/v1/auth/me") return reply(withoutZone);
    return route.fallback();
  });
  try {
    await page.goto(`${server.origin}/404-seed`);
    await page.evaluate(
      (entries) => {
        localStorage.clear();
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      },
      signedIn({ tavrel_user: JSON.stringify(withoutZone), "tavrel.releaseNotes.seen": "1.0.8" }),
    );
    await page.goto(`${server.origin}/`);
    const notes = page.getByRole("dialog", { name: "What’s new in Tavrel" });
    const preferences = page.getByRole("dialog", { name: "Language and time zone" });
    await page.waitForFunction(
      () =>
        document.querySelectorAll('[role="dialog"]').length === 2 &&
        [...document.querySelectorAll('[role="dialog"]')].filter((d) => d.checkVisibility())
          .length === 1,
    );
    const first = (await notes.isVisible()) ? notes : preferences;
    const second = first === notes ? preferences : notes;
    assert.equal(await second.isVisible(), false);

    await page.keyboard.press("Escape");
    await first.waitFor({ state: "detached" });
    await second.waitFor({ state: "visible" });
    if (first === preferences) assert.equal(saved.length, 1, "closing preferences saves them");
    else assert.deepEqual(saved, [], "nothing is saved from a dialog not yet shown");

    // Tab never leaves the dialog that is shown.
    for (let step = 0; step < 8; step += 1) {
      await page.keyboard.press("Tab");
      assert.equal(
        await second.evaluate((dialog) => dialog.contains(document.activeElement)),
        true,
        `focus left the dialog after ${step + 1} Tab presses`,
      );
    }
    assert.deepEqual(pageErrors, []);
  } finally {
    await page.close();
  }
});
