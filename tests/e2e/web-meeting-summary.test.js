// A finished meeting in headless Chromium against the real local service: the meeting is recorded
// from the speech fixture and ended, then its page writes a summary on request (the service's
// extractive summary), exports the transcript with the notes as a named text file, renames the
// meeting, turns its share link on with a QR code, and deletes it, returning to the project's
// meetings tab. On a meeting not started yet, the summary language chosen on the page is saved
// with the meeting and carried by the next summary request.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";
import {
  endMeeting,
  fakeMicrophoneArgs,
  newLiveMeeting,
  openStartingMeeting,
} from "./lib/meeting.js";
import { routeStreamToService } from "./lib/stream.js";

const STREAM_ORIGIN = process.env.TAVREL_STREAM_ORIGIN ?? "http://127.0.0.1:8002";

let harness;
let service;
let server;
let browser;
let owner;

before(async () => {
  harness = await startServiceHarness({ browserArgs: fakeMicrophoneArgs() });
  ({ service, server, browser } = harness);
  owner = await service.newUser("mai@example.com", "Mai Tran", "mai-password");
  await routeStreamToService(browser.context, STREAM_ORIGIN, service);
});

after(() => harness?.stop());

/** Opens the header's meeting menu and picks `item`. */
async function chooseAction(page, item) {
  await page.getByRole("button", { name: "Meeting actions" }).click();
  await page.getByRole("menuitem", { name: item }).click();
}

test("a finished meeting is summarised, exported, renamed, shared and deleted", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    await openStartingMeeting(page, server.origin, meeting.id);
    await page
      .locator('li[data-final="true"]', { hasText: /report/i })
      .waitFor({ timeout: 30_000 });
    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    const note = await service.call(
      "POST",
      `/api/v1/recordings/${meeting.id}/notes`,
      { content: "Send the slides on Thursday", elapsed_seconds: 3 },
      token,
    );
    assert.equal(note.status < 300, true, JSON.stringify(note.body));

    // One final row is too few for a plain request; one with a prompt goes at once.
    const summary = page.locator("section", {
      has: page.getByRole("heading", { name: "Summary" }),
    });
    await summary.getByText("No summary yet.").waitFor();
    await summary.getByText("Template and prompt").click();
    await summary.getByLabel("Prompt").fill("List the decisions.");
    await summary.getByRole("button", { name: "Generate summary" }).click();
    await summary.getByText(/finish the report/i).waitFor({ timeout: 10_000 });
    await summary.getByText(/^Updated /).waitFor();

    // A new name with a colon and spaces; the export's file name follows it.
    await chooseAction(page, "Rename");
    const rename = page.getByRole("dialog", { name: "Rename meeting" });
    await rename.getByLabel("Meeting name").fill("Plan: Q4 review");
    await rename.getByRole("button", { name: "Save" }).click();
    await page.getByRole("heading", { name: "Plan: Q4 review" }).waitFor();

    const today = await page.evaluate(() => {
      const now = new Date();
      const pad = (value) => String(value).padStart(2, "0");
      return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
    });
    // The export leads with the summary and the rows marked important, and says it started.
    const marked = await service.call(
      "PATCH",
      `/api/v1/recordings/${meeting.id}/transcript-segments/0`,
      { is_important: true },
      token,
    );
    assert.equal(marked.status, 200, JSON.stringify(marked.body));
    const downloading = page.waitForEvent("download");
    await chooseAction(page, "Export transcript");
    const download = await downloading;
    assert.equal(download.suggestedFilename(), `Plan__Q4_review_${today}.txt`);
    const text = await readFile(await download.path(), "utf8");
    assert.match(text, /^Summary\n/);
    assert.match(text, /\n\nImportant\n\[\d\d:\d\d:\d\d\] [^\n]+\n\nTranscript\n/);
    assert.match(text.split("\n\nTranscript\n")[1], /finish the report/i);
    assert.match(text, /Send the slides on Thursday/);
    await page
      .getByRole("status")
      .filter({ hasText: `Downloading Plan__Q4_review_${today}.txt` })
      .waitFor();

    // The share link, once on, shows its address and its QR code.
    await chooseAction(page, "Share link");
    const share = page.getByRole("dialog", { name: "Share link" });
    // The switch follows the server: it turns on once the link exists.
    await share.getByRole("switch", { name: "Share this meeting by link" }).click();
    const qr = share.getByRole("img", { name: "QR code of the share address" });
    await qr.waitFor();
    assert.match(await qr.getAttribute("src"), /^data:image\/svg\+xml/);
    const stored = await service.call("GET", `/api/v1/recordings/${meeting.id}`, undefined, token);
    assert.equal(stored.body.share_enabled, true);
    assert.equal(
      await share.getByLabel("Share address").inputValue(),
      `https://tavrel.app/recordings/share/${stored.body.share_token}`,
    );
    await share.getByRole("button", { name: "Close" }).click();

    await chooseAction(page, "Delete");
    const confirm = page.getByRole("dialog", { name: "Delete meeting" });
    await confirm.getByText("Are you sure you want to delete this meeting?").waitFor();
    await confirm.getByRole("button", { name: "Delete" }).click();
    await page.getByText("Meeting deleted.").waitFor();
    await page.waitForURL(`${server.origin}/projects/detail?id=${meeting.project_id}&tab=meetings`);
    const gone = await service.call("GET", `/api/v1/recordings/${meeting.id}`, undefined, token);
    assert.equal(gone.status, 404);
  } finally {
    await page.close();
  }
});

test("the summary language chosen on the page is saved and asked for by the next summary", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    // Without a stored set-up the meeting waits for its Start button.
    await page.goto(`${server.origin}/recordings/detail?id=${meeting.id}`);
    const summary = page.locator("section", {
      has: page.getByRole("heading", { name: "Summary" }),
    });
    const picker = summary.getByLabel("Summary language");
    assert.equal(await picker.inputValue(), "ui");

    const saved = page.waitForResponse(
      (response) =>
        response.url().endsWith(`/api/v1/recordings/${meeting.id}/audio-settings`) &&
        response.request().method() === "PATCH",
    );
    await picker.selectOption("vi");
    assert.equal((await saved).status(), 200);
    const stored = await service.call("GET", `/api/v1/recordings/${meeting.id}`, undefined, token);
    assert.equal(stored.body.summary_language, "vi");

    const asked = page.waitForRequest((request) => request.url().includes("/summary/generate"));
    await summary.getByText("Template and prompt").click();
    await summary.getByLabel("Prompt").fill("List the decisions.");
    await summary.getByRole("button", { name: "Generate summary" }).click();
    assert.equal(new URL((await asked).url()).searchParams.get("language"), "vi");
    assert.equal(await picker.inputValue(), "vi");
  } finally {
    await page.close();
  }
});
