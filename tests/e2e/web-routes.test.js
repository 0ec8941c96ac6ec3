// The exported site's routes behind the loopback harness in headless Chromium: every route loads as
// its own document, in-app navigation fetches the page payload instead of reloading, and addresses
// the export does not hold get the not-found document. The backend is stood in by routing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

const API_ORIGIN = process.env.TAVREL_API_ORIGIN ?? "https://api.tavrel.app";
const USER = {
  id: "u-route",
  email: "route@example.com",
  name: "Rue Tester",
  is_admin: false,
  language: "en",
  timezone: "Asia/Ho_Chi_Minh",
};
// The running version, whose release notes the stored marker says were already seen.
const CLIENT_VERSION = "1.0.9";
const PROJECTS = [
  {
    id: "p-1",
    name: "Apollo",
    workspace_category: "software",
    status: "in_progress",
    owner_id: USER.id,
    members: [{ user_id: USER.id, name: USER.name, role: "owner" }],
    updated_at: new Date().toISOString(),
  },
];

// Every route the export holds, and whether its page needs a signed-in user.
const ROUTES = [
  { path: "/", signedIn: true },
  { path: "/dashboard", signedIn: true },
  { path: "/projects", signedIn: true },
  { path: "/categories", signedIn: true },
  { path: "/release-notes", signedIn: true },
  { path: "/profile", signedIn: true },
  { path: "/profile/detail", signedIn: true },
  { path: "/history", signedIn: true },
  { path: "/faq", signedIn: true },
  { path: "/download", signedIn: false },
  { path: "/privacy", signedIn: false },
  { path: "/auth/login", signedIn: false },
  { path: "/auth/register", signedIn: false },
  { path: "/auth/forgot-password", signedIn: false },
  { path: "/auth/delete-account", signedIn: false },
  { path: "/extension/authorize", signedIn: true },
];

let server;
let browser;

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser();
  await routeBackend(browser.context, server.origin);
  await routeUpdateApi(browser.context, server.origin);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

function accessToken() {
  const part = (value) => Buffer.from(JSON.stringify(value)).toString("base64url");
  return `${part({ alg: "none" })}.${part({ sub: USER.id, exp: Math.floor(Date.now() / 1000) + 3600 })}.x`;
}

/** The backend calls the signed-in shell and the project pages make; anything else is 404. */
async function routeBackend(context, origin) {
  const cors = {
    "Access-Control-Allow-Origin": origin,
    "Access-Control-Allow-Credentials": "true",
  };
  await context.route(`${API_ORIGIN}/**`, (route) => {
    const request = route.request();
    const { pathname } = new URL(request.url());
    if (request.method() === "OPTIONS") {
      return route.fulfill({
        status: 204,
        headers: {
          ...cors,
          "Access-Control-Allow-Methods": "GET, POST, PUT, PATCH, DELETE",
          "Access-Control-Allow-Headers":
            "Authorization, Content-Type, X-App-Type, X-App-Version, X-App-Platform, X-Device-Id",
        },
      });
    }
    const json = (body, status = 200) =>
      route.fulfill({
        status,
        contentType: "application/json",
        headers: cors,
        body: JSON.stringify(body),
      });
    switch (pathname) {
      case "/api/v1/auth/me":
        return json(USER);
      case "/api/v1/auth/visit":
        return json({ ok: true });
      case "/api/v1/notifications/unread-count":
        return json({ unread_count: 0 });
      case "/api/v1/notifications":
        return json({ items: [], unread_count: 0 });
      case "/api/v1/projects":
      case "/api/v1/projects/dashboard":
        return json(PROJECTS);
      default:
        return json({ detail: "not_found" }, 404);
    }
  });
}

/** The host's local update API with nothing staged, so no update dialog covers the pages. */
async function routeUpdateApi(context, origin) {
  await context.route(`${origin}/desktop-api/update/**`, (route) =>
    route.fulfill({
      status: 200,
      contentType: "application/json",
      body: `${JSON.stringify({ busy: false, ready: null, version: CLIENT_VERSION })}\n`,
    }),
  );
}

/** A page whose local storage holds a session (or none), collecting the errors it throws. */
async function openPage({ signedIn }) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  // Storage belongs to the origin, so any of its pages can seed it before the page under test.
  await page.goto(`${server.origin}/no-such-page`);
  await page.evaluate(
    ({ session, version }) => {
      localStorage.clear();
      localStorage.setItem("tavrel_language", "en");
      localStorage.setItem("tavrel.releaseNotes.seen", version);
      if (!session) return;
      localStorage.setItem("tavrel_access_token", session.token);
      localStorage.setItem("tavrel_user", JSON.stringify(session.user));
    },
    { session: signedIn ? { token: accessToken(), user: USER } : null, version: CLIENT_VERSION },
  );
  return { page, errors };
}

test("every exported route loads directly as a 200 HTML document without page errors", async () => {
  for (const { path, signedIn } of ROUTES) {
    const { page, errors } = await openPage({ signedIn });
    try {
      const response = await page.goto(`${server.origin}${path}`);
      assert.equal(response.status(), 200, path);
      assert.match(response.headers()["content-type"], /^text\/html/, path);
      // The framework's client runtime announces itself once it has started on the page.
      await page.waitForFunction(() => window.next?.appDir === true);
      await page.waitForFunction(() => document.body.innerText.trim().length > 0);
      assert.equal(new URL(page.url()).pathname, path, "the page sent the visitor elsewhere");
      assert.notEqual(await page.title(), "404: This page could not be found.", path);
      assert.deepEqual(errors, [], path);
    } finally {
      await page.close();
    }
  }
});

test("the sidebar's All Projects link navigates in-app through the projects payload", async () => {
  const { page, errors } = await openPage({ signedIn: true });
  const fetched = [];
  page.on("response", (response) => fetched.push(response));
  try {
    await page.goto(`${server.origin}/dashboard`);
    const link = page.locator("nav").getByRole("link", { name: "All Projects" }).first();
    await link.waitFor();
    await page.evaluate(() => {
      window.sameDocumentMark = true;
    });
    await link.click();
    await page.waitForURL(`${server.origin}/projects`);
    await page.getByRole("heading", { level: 1, name: "All Projects" }).waitFor();
    assert.equal(await page.evaluate(() => window.sameDocumentMark), true, "the document reloaded");

    // The router reads the route's payload files (whole-route or per-segment, as the framework
    // splits them), never the HTML document again.
    const payloads = fetched.filter((response) => {
      const url = new URL(response.url());
      const ofProjects = url.pathname === "/projects.txt" || url.pathname.startsWith("/projects/");
      return ofProjects && url.pathname.endsWith(".txt") && url.searchParams.has("_rsc");
    });
    assert.ok(payloads.length > 0, fetched.map((response) => response.url()).join("\n"));
    for (const response of payloads) {
      assert.equal(response.status(), 200, response.url());
      assert.match(response.headers()["content-type"], /^text\/plain/, response.url());
    }
    const documents = fetched.filter((r) => r.request().resourceType() === "document");
    assert.deepEqual(
      documents.map((r) => new URL(r.url()).pathname),
      ["/dashboard"],
    );

    // The whole-route payload is served the way the router accepts it.
    const whole = await page.request.get(`${server.origin}/projects.txt?_rsc=abc`, {
      headers: { RSC: "1" },
    });
    assert.equal(whole.status(), 200);
    assert.match(whole.headers()["content-type"], /^text\/plain/);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test("addresses the export does not hold get the not-found document with status 404", async () => {
  for (const path of ["/recordings/abc123", "/desktop-media-check/"]) {
    const page = await browser.context.newPage();
    try {
      const response = await page.goto(`${server.origin}${path}`);
      assert.equal(response.status(), 404, path);
      assert.equal(await page.title(), "404: This page could not be found.", path);
      await page.getByRole("heading", { name: "404" }).waitFor();
      await page.getByText("This page could not be found.").waitFor();
    } finally {
      await page.close();
    }
  }
});
