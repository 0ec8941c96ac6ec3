// The signed-in dashboard in headless Chromium against the exported site: landing on it, creating
// a project, the notification menu, and postponing and then accepting an update. The backend and
// the host's local update API are stood in by routing, with replies that follow their contracts.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

const API_ORIGIN = process.env.TAVREL_API_ORIGIN ?? "https://api.tavrel.app";
const now = Date.now();
const iso = (offsetMs) => new Date(now + offsetMs).toISOString();
const user = {
  id: "u-me",
  email: "me@example.com",
  name: "Mia Example",
  company_id: "co-1",
  language: "en",
  timezone: "Asia/Ho_Chi_Minh",
};

let server;
let browser;

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

/** A token whose payload carries an expiry an hour away, as the session layer reads it. */
function accessToken() {
  const part = (value) => Buffer.from(JSON.stringify(value)).toString("base64url");
  return `${part({ alg: "none" })}.${part({ sub: user.id, exp: Math.floor(now / 1000) + 3600 })}.x`;
}

/** The service's backend: projects, user search and notifications, recording every request. */
function backendStandIn() {
  const state = {
    requests: [],
    created: [],
    projects: [
      {
        id: "p-apollo",
        name: "Apollo",
        description: "Mobile banking",
        workspace_category: "Medical",
        status: "in_progress",
        owner_id: user.id,
        members: [{ user_id: user.id, name: user.name, role: "owner" }],
        meeting_count: 3,
        has_scheduled_meeting: true,
        updated_at: iso(-3_600_000),
      },
      {
        id: "p-borealis",
        name: "Borealis",
        workspace_category: "marketing",
        status: "archived",
        owner_id: "u-other",
        members: [{ user_id: "u-other", name: "Omar" }],
        has_active_meeting: true,
        updated_at: iso(-86_400_000),
      },
    ],
    notifications: Array.from({ length: 12 }, (_, index) => ({
      id: `n${index}`,
      type: index === 0 ? "project_issue_commented" : "project_document_uploaded",
      read: false,
      created_at: iso(-(index + 1) * 60_000).replace("Z", ""),
      project_id: "p-apollo",
      issue_id: index === 0 ? "i-12" : undefined,
      data: {
        project_name: "Apollo",
        issue_number: 12,
        issue_title: "Login fails",
        document_name: `Plan ${index}.pdf`,
      },
    })),
  };
  const unread = () => state.notifications.filter((n) => !n.read).length;
  const page = () => ({ items: state.notifications, unread_count: unread() });

  async function handle(route) {
    const request = route.request();
    const url = new URL(request.url());
    const cors = {
      "access-control-allow-origin": request.headers().origin ?? "*",
      "access-control-allow-credentials": "true",
      "access-control-allow-headers":
        "authorization, content-type, x-app-type, x-app-version, x-app-platform, x-device-id",
      "access-control-allow-methods": "GET, POST, PATCH, DELETE, OPTIONS",
    };
    if (request.method() === "OPTIONS") return route.fulfill({ status: 204, headers: cors });
    const body = request.postData() ? JSON.parse(request.postData()) : null;
    state.requests.push({
      method: request.method(),
      path: url.pathname,
      query: url.search,
      body,
      auth: request.headers().authorization,
    });
    const json = (status, value) =>
      route.fulfill({
        status,
        headers: cors,
        contentType: "application/json",
        body: JSON.stringify(value),
      });
    const key = `${request.method()} ${url.pathname}`;
    switch (key) {
      case "GET /api/v1/auth/me":
        return json(200, user);
      case "GET /api/v1/projects/dashboard":
        return json(200, state.projects);
      case "POST /api/v1/projects": {
        const project = {
          id: `p-new-${state.created.length}`,
          owner_id: user.id,
          members: [],
          updated_at: new Date().toISOString(),
          ...body,
        };
        state.created.push(body);
        state.projects = [project, ...state.projects];
        return json(200, project);
      }
      case "GET /api/v1/users/search":
        return json(
          200,
          [
            { id: "u-ann", name: "Ann Lee", email: "ann@example.com" },
            { id: "u-bo", name: "Bo Chan", email: "bo@example.com" },
          ].filter((u) => u.name.toLowerCase().includes(url.searchParams.get("q").toLowerCase())),
        );
      case "GET /api/v1/notifications/unread-count":
        return json(200, { unread_count: unread() });
      case "GET /api/v1/notifications":
        return json(200, page());
      case "PATCH /api/v1/notifications/read": {
        const ids = body?.notification_ids;
        for (const n of state.notifications) if (!ids || ids.includes(n.id)) n.read = true;
        return json(200, page());
      }
      default:
        return json(404, { detail: "not_found" });
    }
  }
  return { state, handle };
}

/** The host's local update API with a release already staged, as its controller answers. */
function updateApiStandIn(release) {
  const calls = [];
  // The dialog shows "Updating…" before the restart request reaches the route, so tests wait on this.
  let restartCalled;
  const restarted = new Promise((resolve) => (restartCalled = resolve));
  async function handle(route) {
    const request = route.request();
    const operation = new URL(request.url()).pathname.replace("/desktop-api/update/", "");
    calls.push({
      operation,
      method: request.method(),
      marker: request.headers()["x-tavrel-desktop"],
    });
    if (operation === "restart") restartCalled();
    if (request.headers()["x-tavrel-desktop"] !== "1") {
      return route.fulfill({
        status: 403,
        contentType: "text/plain; charset=utf-8",
        body: "forbidden\n",
      });
    }
    return route.fulfill({
      status: 200,
      contentType: "application/json",
      body: `${JSON.stringify({ busy: false, ready: release, version: "1.0.9" })}\n`,
    });
  }
  return { calls, restarted, handle };
}

test("a signed-in user works on the dashboard and updates the app", async () => {
  const backend = backendStandIn();
  const updates = updateApiStandIn({
    version: "1.1.0",
    notes: "Faster start\nNew zoom tool",
    mandatory: false,
  });
  const context = browser.context;
  await context.route(`${API_ORIGIN}/**`, backend.handle);
  await context.route(`${server.origin}/desktop-api/update/**`, updates.handle);
  await context.addInitScript(
    ({ token, user }) => {
      if (localStorage.getItem("tavrel_user")) return;
      localStorage.setItem("tavrel_access_token", token);
      localStorage.setItem("tavrel_user", JSON.stringify(user));
      localStorage.setItem("tavrel_language", "en");
      localStorage.setItem("tavrel.releaseNotes.seen", "1.0.9");
    },
    { token: accessToken(), user },
  );
  const page = await context.newPage();
  try {
    await page.goto(`${server.origin}/`);

    // The dashboard: head, the server query, the projects and the ready release's dialog.
    await page
      .locator("#app-content")
      .getByRole("heading", { name: "Project Dashboard" })
      .waitFor();
    await page.getByRole("link", { name: "Apollo" }).waitFor();
    const query = backend.state.requests.find((r) => r.path === "/api/v1/projects/dashboard");
    assert.equal(query.query, "?limit=12&sort=last_meeting_desc");
    assert.equal(query.auth, `Bearer ${accessToken()}`);
    assert.equal(await page.getByText("In a meeting", { exact: true }).count(), 1);

    const dialog = page.getByRole("dialog", { name: "A new version 1.1.0 is available" });
    await dialog.waitFor();
    await dialog.getByText("You are using 1.0.9.").waitFor();
    await page.screenshot({ path: "/tmp/web-dashboard-update.png" });
    await dialog.getByRole("button", { name: "Later" }).click();
    await dialog.waitFor({ state: "detached" });
    assert.equal(
      await page.evaluate(() => sessionStorage.getItem("tavrel.desktopUpdateLater")),
      "1.1.0",
    );

    // Creating a project with a member found by search.
    await page.getByRole("button", { name: "New project" }).click();
    const create = page.getByRole("dialog", { name: "Create project" });
    await create.getByLabel("Name").fill("Zephyr");
    await create.getByPlaceholder("Search users by name or email").fill("ann");
    await create.getByRole("button", { name: /Ann Lee/ }).click();
    await create.getByRole("button", { name: "Remove Ann Lee" }).waitFor();
    await page.screenshot({ path: "/tmp/web-dashboard-create.png" });
    await create.getByRole("button", { name: "Create project" }).click();
    await create.waitFor({ state: "detached" });
    assert.deepEqual(backend.state.created, [
      {
        name: "Zephyr",
        description: "",
        workspace_category: "software",
        status: "planning",
        members: [{ user_id: "u-ann", role: "member" }],
      },
    ]);
    await page.getByRole("link", { name: "Zephyr" }).waitFor();

    // The notification menu: badge, grouped items with their texts, and "Mark read".
    const bell = page.getByRole("button", { name: "Notifications" });
    await page.getByTestId("notification-badge").filter({ hasText: "9+" }).waitFor();
    await bell.click();
    const menu = page.getByRole("menu", { name: "Notifications" });
    await menu.getByText("Issue #12 Login fails in project Apollo.").waitFor();
    await menu.getByRole("heading", { name: "Today" }).waitFor();
    await menu.getByText("12 unread").waitFor();
    await page.screenshot({ path: "/tmp/web-dashboard-notifications.png" });
    await menu.getByRole("menuitem", { name: "Mark read" }).click();
    await page.getByTestId("notification-badge").waitFor({ state: "detached" });
    const markAll = backend.state.requests.find((r) => r.method === "PATCH");
    assert.deepEqual(markAll.body, {});
    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });

    // A manual check finds the postponed release again and opens the dialog; "Update now" restarts.
    await page.getByRole("button", { name: "Update to 1.1.0" }).first().click();
    await dialog.waitFor();
    assert.equal(
      await page.evaluate(() => sessionStorage.getItem("tavrel.desktopUpdateLater")),
      null,
    );
    await dialog.getByRole("button", { name: "Update now" }).click();
    await dialog.getByText("Updating…").waitFor();
    await updates.restarted;
    const operations = updates.calls.map((call) => call.operation);
    assert.ok(operations.includes("check"), operations.join(","));
    assert.equal(operations.at(-1), "restart");
    assert.ok(updates.calls.every((call) => call.method === "POST" && call.marker === "1"));
  } finally {
    await page.close();
  }
});
