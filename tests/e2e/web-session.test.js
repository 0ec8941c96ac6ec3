// Sign-in and sign-out of the web client in headless Chromium against the loopback harness, with
// the backend stood in by routing that follows its contract (credentialed CORS, `detail` codes).
import assert from "node:assert/strict";
import { after, before, beforeEach, test } from "node:test";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

const API_ORIGIN = process.env.TAVREL_API_ORIGIN ?? "https://api.tavrel.app";
const PASSWORD = "correct horse";
const USER = {
  id: "u-7",
  email: "linh@example.com",
  name: "Linh Pham",
  is_admin: false,
  language: "en",
  timezone: "Asia/Ho_Chi_Minh",
  ui_style: { font_size: 14, font_family: "Inter, system-ui, sans-serif" },
};

let server;
let browser;
let calls;

function accessToken(secondsLeft) {
  const payload = Buffer.from(
    JSON.stringify({ sub: USER.id, exp: Math.floor(Date.now() / 1000) + secondsLeft }),
  ).toString("base64url");
  return `eyJhbGciOiJIUzI1NiJ9.${payload}.signature`;
}

/** The backend: sign-in, sign-out and the calls the signed-in shell makes; anything else is 404. */
async function routeBackend(context, origin) {
  const cors = {
    "Access-Control-Allow-Origin": origin,
    "Access-Control-Allow-Credentials": "true",
  };
  await context.route(`${API_ORIGIN}/**`, async (route) => {
    const request = route.request();
    const { pathname } = new URL(request.url());
    const json = (body, status = 200) =>
      route.fulfill({
        status,
        contentType: "application/json",
        headers: cors,
        body: JSON.stringify(body),
      });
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
    calls.push({
      method: request.method(),
      path: pathname,
      authorization: (await request.allHeaders()).authorization ?? null,
      body: request.postData(),
    });
    if (pathname === "/api/v1/auth/login") {
      const { email, password } = JSON.parse(request.postData() ?? "{}");
      if (email !== USER.email || password !== PASSWORD) {
        return json({ detail: "invalid_credentials" }, 401);
      }
      return json({ access_token: accessToken(3600), refresh_token: "r-1", user: USER });
    }
    if (pathname === "/api/v1/auth/logout") return json({ ok: true });
    if (pathname === "/api/v1/auth/me") return json(USER);
    if (pathname === "/api/v1/auth/me/style") return json(USER.ui_style);
    if (pathname === "/api/v1/auth/visit") return json({ ok: true });
    if (pathname === "/api/v1/notifications/unread-count") return json({ unread_count: 0 });
    if (pathname === "/api/v1/notifications") return json({ items: [], unread_count: 0 });
    if (pathname === "/api/v1/projects") return json([]);
    if (pathname === "/api/v1/extension/oauth/authorize") {
      const { redirect_uri, state } = JSON.parse(request.postData() ?? "{}");
      return json({ redirect_url: `${redirect_uri}?code=code-1&state=${state}` });
    }
    return json({ detail: "not_found" }, 404);
  });
}

const EXTENSION_ID = "abcdefghijklmnopabcdefghijklmnop";
const EXTENSION_REDIRECT = `https://${EXTENSION_ID}.chromiumapp.org/oauth2`;
const EXTENSION_REQUEST = {
  client_id: `chrome-extension:${EXTENSION_ID}`,
  redirect_uri: EXTENSION_REDIRECT,
  code_challenge: "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM",
  code_challenge_method: "S256",
  state: "0123456789abcdef",
};

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser();
  await routeBackend(browser.context, server.origin);
  // The browser's extension sign-in address, which the extension would intercept.
  await browser.context.route(`${EXTENSION_REDIRECT}**`, (route) =>
    route.fulfill({ status: 200, contentType: "text/html", body: "<p>extension</p>" }),
  );
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

beforeEach(() => {
  calls = [];
});

async function freshPage() {
  const page = await browser.context.newPage();
  await page.goto(`${server.origin}/auth/login`);
  await page.evaluate(() => localStorage.clear());
  await page.goto(`${server.origin}/auth/login`);
  return page;
}

async function signIn(page, password) {
  await page.getByLabel("Email address").fill(USER.email);
  await page.getByLabel("Password").fill(password);
  await page.getByLabel("Password").press("Enter");
}

test("signing in lands on the dashboard with the session stored", async () => {
  const page = await freshPage();
  await signIn(page, PASSWORD);
  await page.waitForURL(`${server.origin}/dashboard`);
  const stored = await page.evaluate(() => ({
    token: localStorage.getItem("tavrel_access_token"),
    user: JSON.parse(localStorage.getItem("tavrel_user") ?? "null"),
  }));
  assert.match(stored.token ?? "", /^eyJ/);
  assert.equal(stored.user?.id, USER.id);
  const login = calls.find((call) => call.path === "/api/v1/auth/login");
  assert.deepEqual(JSON.parse(login.body), { email: USER.email, password: PASSWORD });
  await page.close();
});

test("a wrong password shows the catalogue's message and refreshes nothing", async () => {
  const page = await freshPage();
  await signIn(page, "wrong");
  // The router's own announcer is an alert too; the form's message is the one inside the form.
  const alert = page.locator("form").getByRole("alert");
  await alert.waitFor();
  assert.equal((await alert.textContent())?.trim(), "Invalid email or password.");
  assert.equal(new URL(page.url()).pathname, "/auth/login");
  if (process.env.TAVREL_SCREENSHOTS) {
    await page.screenshot({ path: `${process.env.TAVREL_SCREENSHOTS}/sign-in-error.png` });
  }
  assert.equal(calls.filter((call) => call.path === "/api/v1/auth/login").length, 1);
  assert.equal(calls.filter((call) => call.path === "/api/v1/auth/refresh").length, 0);
  await page.close();
});

test("signing out returns to the sign-in page and tells the backend with the old token", async () => {
  const page = await freshPage();
  await signIn(page, PASSWORD);
  await page.waitForURL(`${server.origin}/dashboard`);
  const token = await page.evaluate(() => localStorage.getItem("tavrel_access_token"));
  await page.getByRole("button", { name: "Account menu" }).first().click();
  await page.getByRole("menuitem", { name: "Sign out" }).click();
  await page.waitForURL(`${server.origin}/auth/login`);
  await page.getByRole("heading", { name: "Sign in to Tavrel" }).waitFor();
  const logout = await waitForCall("/api/v1/auth/logout");
  assert.equal(logout.authorization, `Bearer ${token}`);
  const left = await page.evaluate(() => ({
    token: localStorage.getItem("tavrel_access_token"),
    user: localStorage.getItem("tavrel_user"),
  }));
  assert.deepEqual(left, { token: null, user: null });
  await page.close();
});

test("the extension consent page sends a signed-out visitor through sign-in and back", async () => {
  const page = await freshPage();
  const query = new URLSearchParams(EXTENSION_REQUEST).toString();
  await page.goto(`${server.origin}/extension/authorize?${query}`);
  await page.waitForURL(/\/auth\/login\?next=/);
  await signIn(page, PASSWORD);
  await page.waitForURL(`${server.origin}/extension/authorize?${query}`);
  await page.getByRole("button", { name: "Cho phép", exact: true }).click();
  await page.waitForURL(`${EXTENSION_REDIRECT}?code=code-1&state=${EXTENSION_REQUEST.state}`);
  const authorize = calls.find((call) => call.path === "/api/v1/extension/oauth/authorize");
  assert.deepEqual(JSON.parse(authorize.body), EXTENSION_REQUEST);
  await page.close();
});

test("an extension request with a port in its redirect address is refused", async () => {
  const page = await freshPage();
  const query = new URLSearchParams({
    ...EXTENSION_REQUEST,
    redirect_uri: `https://${EXTENSION_ID}.chromiumapp.org:8443/oauth2`,
  }).toString();
  await page.goto(`${server.origin}/extension/authorize?${query}`);
  await page.getByRole("heading", { name: "Yêu cầu OAuth không hợp lệ" }).waitFor();
  assert.equal(new URL(page.url()).pathname, "/extension/authorize");
  assert.equal(calls.filter((call) => call.path.startsWith("/api/v1/extension/")).length, 0);
  await page.close();
});

async function waitForCall(path) {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    const found = calls.find((call) => call.path === path);
    if (found) return found;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`the backend never received ${path}`);
}
