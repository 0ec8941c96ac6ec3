// The project page in headless Chromium against the real local service: the owner opens a
// project from the dashboard, finds the meeting made beforehand in the meetings tab, adds a
// colleague in the members tab and renames the project in the settings.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";

let harness;
let server;
let service;
let browser;
let owner;
let colleague;
let project;

before(async () => {
  harness = await startServiceHarness();
  ({ service, server, browser } = harness);
  owner = await service.newUser("mai@example.com", "Mai Tran", "mai-password");
  colleague = await service.newUser("ann@example.com", "Ann Lee", "ann-password");
  const token = await service.tokenFor(owner);
  project = (await service.call("POST", "/api/v1/projects", { name: "Zephyr" }, token)).body;
  const meeting = await service.call(
    "POST",
    "/api/v1/recordings",
    { project_id: project.id, name: "Kick-off", scheduled: true },
    token,
  );
  assert.equal(meeting.status, 201, JSON.stringify(meeting.body));
});

after(() => harness?.stop());

test("the owner opens a project, sees its meeting, adds a member and renames it", async () => {
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);

    await page.getByRole("link", { name: "Zephyr" }).click();
    // The address gains the default tab without a new history entry.
    await page.waitForURL(`${server.origin}/projects/detail?id=${project.id}&tab=meetings`);
    const tabs = page.getByRole("navigation", { name: "Project sections" });
    assert.deepEqual(await tabs.getByRole("link").allTextContents(), [
      "Meetings",
      "Documents",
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
      await service.tokenFor(colleague),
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
