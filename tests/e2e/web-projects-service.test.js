// The dashboard in headless Chromium against the real local service: a new user signs in,
// creates a project with a colleague found by search, and finds it on the dashboard; the
// colleague is told. The update dialog and the notification menu's texts, which need replies
// the service cannot make, stay in web-dashboard.test.js.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";

let harness;
let server;
let service;
let browser;
let owner;
let colleague;

before(async () => {
  harness = await startServiceHarness();
  ({ service, server, browser } = harness);
  owner = await service.newUser("mai@example.com", "Mai Tran", "mai-password");
  colleague = await service.newUser("ann@example.com", "Ann Lee", "ann-password");
});

after(() => harness?.stop());

test("a new user signs in, creates a project with a colleague and finds it on the dashboard", async () => {
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    await page
      .locator("#app-content")
      .getByRole("heading", { name: "Project Dashboard" })
      .waitFor();

    await page.getByRole("button", { name: "New project" }).click();
    const create = page.getByRole("dialog", { name: "Create project" });
    await create.getByLabel("Name").fill("Zephyr");
    await create.getByPlaceholder("Search users by name or email").fill("ann");
    await create.getByRole("button", { name: /Ann Lee/ }).click();
    await create.getByRole("button", { name: "Create project" }).click();
    await create.waitFor({ state: "detached" });
    await page.getByRole("link", { name: "Zephyr" }).waitFor();

    // What the service now holds, seen by each of them.
    const projects = await service.call(
      "GET",
      "/api/v1/projects",
      undefined,
      await service.tokenFor(owner),
    );
    const zephyr = projects.body.find((project) => project.name === "Zephyr");
    assert.ok(zephyr, JSON.stringify(projects.body));
    const record = await service.call(
      "GET",
      `/api/v1/projects/${zephyr.id}`,
      undefined,
      await service.tokenFor(colleague),
    );
    assert.equal(record.status, 200);
    assert.equal(record.body.current_user_role, "member");
    assert.equal(record.body.owner_id, owner.id);
    const told = await service.call(
      "GET",
      "/api/v1/notifications",
      undefined,
      await service.tokenFor(colleague),
    );
    assert.equal(told.body.unread_count, 1, JSON.stringify(told.body));
  } finally {
    await page.close();
  }
});
