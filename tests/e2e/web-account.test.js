// The account pages in headless Chromium against the real local service: the profile opened from
// the user menu, a password change after which the old password no longer signs in, a picture
// upload, a member's profile, the history, and the help page opened from a recorder error.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";

const PASSWORD = "first-password";
const NEW_PASSWORD = "second-password";
// The smallest well-formed PNG: one transparent pixel.
const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==",
  "base64",
);

let harness;
let user;
let colleague;

before(async () => {
  harness = await startServiceHarness();
  user = await harness.service.newUser("quinn@example.com", "Quinn Account", PASSWORD);
  colleague = await harness.service.newUser("rae@example.com", "Rae Colleague", "rae-password");
  const token = await harness.service.tokenFor(user);
  const project = await harness.service.call(
    "POST",
    "/api/v1/projects",
    { name: "Atlas", members: [{ user_id: colleague.id, role: "member" }] },
    token,
  );
  assert.equal(project.status, 201, JSON.stringify(project.body));
});

after(async () => {
  await harness?.stop();
});

async function signedInPage(password) {
  const page = await harness.browser.context.newPage();
  await signInPage(page, harness.server.origin, { ...user, password });
  return page;
}

test("the profile opens from the user menu, saves the name and takes a picture", async () => {
  const page = await signedInPage(PASSWORD);
  try {
    await page.getByRole("button", { name: "Account menu" }).click();
    await page.getByRole("menuitem", { name: "Profile" }).click();
    await page.waitForURL(`${harness.server.origin}/profile`);
    await page.getByRole("heading", { level: 1, name: "Profile" }).waitFor();
    assert.equal(await page.getByLabel("Email").inputValue(), user.email);
    await page.getByText("Member", { exact: true }).waitFor();

    await page.getByLabel("Name").fill("  Quinn Renamed  ");
    await page.getByRole("button", { name: "Save changes" }).click();
    await page.getByText("Profile updated successfully.").waitFor();
    const me = await harness.service.call(
      "GET",
      "/api/v1/auth/me",
      undefined,
      await harness.service.tokenFor({ ...user, password: PASSWORD }),
    );
    assert.equal(me.body.name, "Quinn Renamed");

    await page.setInputFiles("#profile-avatar", {
      name: "me.png",
      mimeType: "image/png",
      buffer: PNG,
    });
    await page.getByText("Profile updated successfully.").waitFor();
    const picture = page.getByRole("img", { name: "Avatar" });
    await picture.waitFor();
    await page.waitForFunction(
      () => document.querySelector('img[alt="Avatar"]')?.naturalWidth === 1,
    );

    await page.setInputFiles("#profile-avatar", {
      name: "fake.png",
      mimeType: "image/png",
      buffer: Buffer.from("<svg xmlns='http://www.w3.org/2000/svg'/>"),
    });
    await page.getByText("Unsupported image format. Please use jpeg, png, or webp.").waitFor();
  } finally {
    await page.close();
  }
});

test("a password change checks live, and afterwards only the new password signs in", async () => {
  const page = await signedInPage(PASSWORD);
  try {
    await page.goto(`${harness.server.origin}/profile?tab=password&from=%2Fdashboard`);
    await page.getByRole("heading", { level: 1, name: "Change password" }).waitFor();
    const item = (name) => page.locator("li", { hasText: name });
    await page.getByRole("button", { name: "Update password" }).click();
    await page.getByText("Enter your current password first.").waitFor();

    await page.getByLabel("Current password").fill(PASSWORD);
    await page.getByLabel("New password", { exact: true }).fill(NEW_PASSWORD);
    assert.equal(await item("At least 8 characters").getAttribute("data-met"), "true");
    assert.equal(await item("New passwords match").getAttribute("data-met"), "false");
    await page.getByLabel("Confirm new password").fill(NEW_PASSWORD);
    assert.equal(await item("New passwords match").getAttribute("data-met"), "true");
    await page.getByRole("button", { name: "Update password" }).click();
    await page.getByText("Password updated successfully.").waitFor();
    assert.equal(await page.getByLabel("Current password").inputValue(), "");

    const old = await harness.service.call("POST", "/api/v1/auth/login", {
      email: user.email,
      password: PASSWORD,
    });
    assert.equal(old.status, 401);
    const fresh = await harness.service.call("POST", "/api/v1/auth/login", {
      email: user.email,
      password: NEW_PASSWORD,
    });
    assert.equal(fresh.status, 200);
  } finally {
    await page.close();
  }
  const again = await signedInPage(NEW_PASSWORD);
  await again.close();
});

test("a member's profile is read only and the own id shows the own profile", async () => {
  const page = await signedInPage(NEW_PASSWORD);
  try {
    await page.goto(`${harness.server.origin}/profile/detail?id=${colleague.id}`);
    await page.getByRole("heading", { level: 1, name: "Rae Colleague" }).waitFor();
    await page.getByText("View only").waitFor();
    const shortId = `${colleague.id.slice(0, 8)}...${colleague.id.slice(-6)}`;
    assert.equal(await page.getByTitle(colleague.id).textContent(), shortId);

    await page.goto(`${harness.server.origin}/profile/detail?id=${user.id}`);
    await page.getByRole("heading", { level: 1, name: "Profile" }).waitFor();
    await page.getByRole("button", { name: "Save changes" }).waitFor();

    await page.goto(`${harness.server.origin}/profile/detail?id=nobody`);
    await page.getByText("This member profile could not be found.").waitFor();
  } finally {
    await page.close();
  }
});

test("the history lists what the user did, titled like notifications, with search", async () => {
  const page = await signedInPage(NEW_PASSWORD);
  try {
    await page.goto(`${harness.server.origin}/history`);
    await page.getByRole("heading", { level: 1, name: "History" }).waitFor();
    await page.getByText("Project Atlas was created.").waitFor();
    const link = page.getByRole("link", { name: "Atlas" }).first();
    assert.match(await link.getAttribute("href"), /^\/projects\/detail\?id=/);

    await page.getByLabel("Search history").fill("no-such-event");
    await page.getByRole("button", { name: "Search", exact: true }).click();
    await page.getByText("No activity yet.").waitFor();
    await page.getByRole("button", { name: "Clear search" }).click();
    await page.getByText("Project Atlas was created.").waitFor();
  } finally {
    await page.close();
  }
});

test("the help page opens on a recorder code and its assistant quotes the entry", async () => {
  const page = await signedInPage(NEW_PASSWORD);
  try {
    await page.goto(`${harness.server.origin}/faq?topic=mic-errors&code=532`);
    const search = page.getByLabel("Search help");
    await search.waitFor();
    assert.equal(await search.inputValue(), "532");
    const question = page.getByRole("button", {
      name: /Microphone errors when creating a meeting/,
    });
    assert.equal(await question.getAttribute("aria-expanded"), "true");
    await page
      .getByText(/532: the audio input device could not be read/)
      .first()
      .waitFor();

    await page.getByLabel("Your question").fill("What does error 531 mean?");
    await page.getByRole("button", { name: "Send" }).click();
    const chat = page.getByRole("region", { name: "Website assistant" });
    await chat.getByText(/From the help entry "Microphone errors/).waitFor();
    await chat.getByRole("button", { name: "Send" }).waitFor();

    await page.getByLabel("Your question").fill("How do I change one word's color in a slide?");
    await page.getByRole("button", { name: "Send" }).click();
    await chat.getByText(/No help entry matches that question/).waitFor();
  } finally {
    await page.close();
  }
});

test("an unknown address keeps the shell with ways out", async () => {
  const page = await signedInPage(NEW_PASSWORD);
  try {
    await page.goto(`${harness.server.origin}/no-such-page`);
    await page.getByRole("heading", { name: "404" }).waitFor();
    await page.locator("nav").getByRole("link", { name: "History" }).first().waitFor();
    await page.getByRole("link", { name: "Dashboard" }).last().click();
    await page.waitForURL(`${harness.server.origin}/dashboard`);
    await page.goto(`${harness.server.origin}/no-such-page`);
    await page.getByRole("link", { name: "Tavrel" }).first().click();
    await page.waitForURL(`${harness.server.origin}/dashboard`);
  } finally {
    await page.close();
  }
});
