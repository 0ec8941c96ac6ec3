// Sign-in and sign-out of the web client in headless Chromium against the loopback harness and
// the real local service.
import assert from "node:assert/strict";
import { after, before, beforeEach, test } from "node:test";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";
import { routeToService, startService } from "./lib/service.js";

const API_ORIGIN = process.env.TAVREL_API_ORIGIN ?? "http://127.0.0.1:8001";
const PASSWORD = "correct horse";
let USER;

let server;
let service;
let browser;
let calls;

/** Every call the page makes reaches the service; each is noted in `calls` on its way. */
async function routeBackend(context) {
  await routeToService(context, API_ORIGIN, service, async (request) => {
    if (request.method() === "OPTIONS") return;
    calls.push({
      method: request.method(),
      path: new URL(request.url()).pathname,
      authorization: (await request.allHeaders()).authorization ?? null,
      body: request.postData(),
    });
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
  service = await startService();
  USER = await service.newUser("linh@example.com", "Linh Pham", PASSWORD);
  server = await startDevserve();
  browser = await launchBrowser();
  await routeBackend(browser.context);
  // The browser's extension sign-in address, which the extension would intercept.
  await browser.context.route(`${EXTENSION_REDIRECT}**`, (route) =>
    route.fulfill({ status: 200, contentType: "text/html", body: "<p>extension</p>" }),
  );
});

after(async () => {
  await browser?.close();
  await server?.stop();
  await service?.stop();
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
  const after = await service.call("GET", "/api/v1/auth/me", undefined, token);
  assert.equal(after.status, 401, "the service ended that sign-in");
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
  await page.waitForURL(/\?code=/);
  const landed = new URL(page.url());
  assert.equal(`${landed.origin}${landed.pathname}`, EXTENSION_REDIRECT);
  assert.match(landed.searchParams.get("code") ?? "", /^[A-Za-z0-9_-]{43}$/);
  assert.equal(landed.searchParams.get("state"), EXTENSION_REQUEST.state);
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
