// The project page in headless Chromium against the real local service: the owner opens a
// project from the dashboard, finds the meeting made beforehand in the meetings tab, adds a
// colleague in the members tab and renames the project in the settings.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";
import { routeToService, startService } from "./lib/service.js";

const API_ORIGIN = process.env.TAVREL_API_ORIGIN ?? "http://127.0.0.1:8001";

let server;
let service;
let browser;
let owner;
let colleague;
let project;

const signIn = async (user) =>
  (await service.call("POST", "/api/v1/auth/login", user)).body.access_token;

before(async () => {
  service = await startService();
  owner = await service.newUser("mai@example.com", "Mai Tran", "mai-password");
  colleague = await service.newUser("ann@example.com", "Ann Lee", "ann-password");
  const token = await signIn(owner);
  project = (await service.call("POST", "/api/v1/projects", { name: "Zephyr" }, token)).body;
  const meeting = await service.call(
    "POST",
    "/api/v1/recordings",
    { project_id: project.id, name: "Kick-off", scheduled: true },
    token,
  );
  assert.equal(meeting.status, 201, JSON.stringify(meeting.body));
  server = await startDevserve();
  browser = await launchBrowser();
  await routeToService(browser.context, API_ORIGIN, service);
  // No release check here: the app's update API is not part of this flow.
  await browser.context.route(`${server.origin}/desktop-api/update/**`, (route) =>
    route.fulfill({ status: 503, body: "updater off" }),
  );
});

after(async () => {
  await browser?.close();
  await server?.stop();
  await service?.stop();
});

test("the owner opens a project, sees its meeting, adds a member and renames it", async () => {
  const page = await browser.context.newPage();
  try {
    await page.goto(`${server.origin}/auth/login`);
    await page.evaluate(() => localStorage.setItem("tavrel.releaseNotes.seen", "1.0.9"));
    await page.getByLabel("Email address").fill(owner.email);
    await page.getByLabel("Password").fill(owner.password);
    await page.getByLabel("Password").press("Enter");
    await page.waitForURL(`${server.origin}/dashboard`);

    await page.getByRole("link", { name: "Zephyr" }).click();
    // The address gains the default tab without a new history entry.
    await page.waitForURL(`${server.origin}/projects/detail?id=${project.id}&tab=meetings`);
    const tabs = page.getByRole("navigation", { name: "Project sections" });
    assert.deepEqual(await tabs.getByRole("link").allTextContents(), [
      "Meetings",
      "Members",
      "Settings",
    ]);
    const row = page.getByTestId("meeting-row");
    await row.getByRole("link", { name: "Kick-off" }).waitFor();
    assert.match(await row.textContent(), /Not started/);

    await tabs.getByRole("link", { name: "Members" }).click();
    await page.waitForURL(/tab=members/);
    await page.getByPlaceholder("Search users by name or email").fill("ann");
    await page.getByRole("button", { name: /Ann Lee/ }).click();
    await page.getByTestId("member-row").filter({ hasText: "Ann Lee" }).waitFor();

    await tabs.getByRole("link", { name: "Settings" }).click();
    await page.waitForURL(/tab=settings/);
    const overview = page.getByRole("region", { name: "Overview" });
    await overview.getByLabel("Name").fill("Zephyr Two");
    await overview.getByRole("button", { name: "Save settings" }).click();
    await overview.getByText("Saved successfully.").waitFor();

    // What the service now holds.
    const record = await service.call(
      "GET",
      `/api/v1/projects/${project.id}`,
      undefined,
      await signIn(colleague),
    );
    assert.equal(record.status, 200, JSON.stringify(record.body));
    assert.equal(record.body.name, "Zephyr Two");
    assert.equal(record.body.current_user_role, "member");
    assert.deepEqual(
      record.body.members.map((member) => [member.user_id, member.role]),
      [
        [owner.id, "owner"],
        [colleague.id, "member"],
      ],
    );
  } finally {
    await page.close();
  }
});
