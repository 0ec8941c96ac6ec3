// The meeting workspace in headless Chromium against the real local service: a live meeting goes
// on behind the floating card while the user browses (its words still reach the service), comes
// back with its transcript when the card is clicked, is offered again after a reload, and opens
// its finished page when it ends.
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";
import {
  endMeeting,
  fakeMicrophoneArgs,
  newLiveMeeting,
  openStartingMeeting,
  speechFixture,
} from "./lib/meeting.js";
import { routeStreamToService } from "./lib/stream.js";

const STREAM_ORIGIN = process.env.TAVREL_STREAM_ORIGIN ?? "http://127.0.0.1:8002";

let harness;
let service;
let server;
let browser;
let owner;
let scratch;

/**
 * The speech fixture twice with silence between and after, as one 16-bit mono WAV file, so that a
 * second sentence is spoken while the user is on another page.
 */
async function twoSentences(directory) {
  const wav = await readFile(speechFixture);
  const dataAt = wav.indexOf("data") + 8;
  const rate = wav.readUInt32LE(24);
  const speech = wav.subarray(dataAt, dataAt + wav.readUInt32LE(dataAt - 4));
  const silence = (seconds) => Buffer.alloc(Math.round(seconds * rate) * 2);
  const data = Buffer.concat([speech, silence(4), speech, silence(2)]);
  const header = Buffer.from(wav.subarray(0, 44));
  header.write("data", 36);
  header.writeUInt32LE(36 + data.length, 4);
  header.writeUInt32LE(data.length, 40);
  const file = join(directory, "two-sentences.wav");
  await writeFile(file, Buffer.concat([header, data]));
  return file;
}

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), "tavrel-workspace-"));
  harness = await startServiceHarness({
    browserArgs: fakeMicrophoneArgs(await twoSentences(scratch)),
  });
  ({ service, server, browser } = harness);
  owner = await service.newUser("mai@example.com", "Mai Tran", "mai-password");
  await routeStreamToService(browser.context, STREAM_ORIGIN, service);
});

after(async () => {
  await harness?.stop();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

/** Resolves once `check` resolves to true, checking every 250 ms for at most 30 s. */
async function waitFor(check, what) {
  const deadline = Date.now() + 30_000;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

/** The final rows the service has stored for the meeting that mention the report. */
async function storedReportRows(meetingId, token) {
  const detail = await service.call(
    "GET",
    `/api/v1/recordings/${meetingId}/detail`,
    undefined,
    token,
  );
  assert.equal(detail.status, 200, JSON.stringify(detail.body));
  return detail.body.transcript.filter((row) => /report/i.test(row.text));
}

/** Ends the meeting on the service when a failed test left it live, so the next one can start. */
async function endIfLive(meetingId, token) {
  await service.call("POST", `/api/v1/recordings/${meetingId}/force-end`, {}, token);
}

const finalRows = (page) => page.locator('li[data-final="true"]', { hasText: /report/i });

test("a meeting keeps recording behind the card and comes back with its transcript", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    await openStartingMeeting(page, server.origin, meeting.id);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();
    await finalRows(page).first().waitFor({ timeout: 30_000 });

    // Away from the meeting: first its project, then the dashboard, without loading a document.
    await page.getByRole("button", { name: "Minimize" }).click();
    await page.waitForURL(`${server.origin}/projects/detail?id=${meeting.project_id}&tab=meetings`);
    await page.getByRole("link", { name: "Back" }).click();
    await page.waitForURL(`${server.origin}/dashboard`);
    const card = page.getByRole("button", { name: "Mở lại cuộc họp" });
    await card.waitFor();
    assert.match(await card.textContent(), /^Recording\s*Planning/);
    assert.equal(await page.locator("[data-meeting-layer]").isVisible(), false);
    assert.equal(
      await page.evaluate(() => document.body.className.includes("active-meeting")),
      false,
    );

    // The second sentence is heard and stored while the user stays on the dashboard, and the card
    // follows it to its last word.
    await waitFor(
      async () => (await storedReportRows(meeting.id, token)).length === 2,
      "a second final",
    );
    await waitFor(async () => /friday/i.test(await card.textContent()), "the card's latest line");
    assert.equal(page.url(), `${server.origin}/dashboard`);

    await card.click();
    await page.locator("[data-meeting-layer]").waitFor({ state: "visible" });
    assert.ok(
      await page.evaluate(() => document.body.classList.contains("active-meeting-workspace-open")),
    );
    await waitFor(async () => (await finalRows(page).count()) === 2, "both final rows on the page");
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();

    // Ending it in the workspace opens its finished page.
    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 30_000 });
    assert.equal(page.url(), `${server.origin}/recordings/detail?id=${meeting.id}`);
    assert.equal(await finalRows(page).count(), 2);
    assert.equal((await storedReportRows(meeting.id, token)).length, 2);
  } finally {
    await page.close();
    await endIfLive(meeting.id, token);
  }
});

test("a reload away from a live meeting offers to continue it, and continuing resumes it", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    await openStartingMeeting(page, server.origin, meeting.id);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();
    await page.getByRole("button", { name: "Minimize" }).click();
    await page.waitForURL(`${server.origin}/projects/detail?id=${meeting.project_id}&tab=meetings`);
    await page.getByRole("button", { name: "Mở lại cuộc họp" }).waitFor();

    await page.reload();
    const notice = page.getByRole("region", { name: "Your meeting is waiting to reconnect" });
    await notice.waitFor({ timeout: 15_000 });
    assert.match(await notice.textContent(), new RegExp(meeting.name));
    await notice.getByRole("link", { name: "Continue" }).click();
    await page.waitForURL(`${server.origin}/recordings/detail?id=${meeting.id}`);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });
    await finalRows(page).first().waitFor({ timeout: 30_000 });

    // After the user ends it, a reload offers nothing: the meeting is done.
    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 30_000 });
    await page.goto(`${server.origin}/dashboard`);
    await page.getByRole("link", { name: "Dashboard" }).first().waitFor();
    await new Promise((resolve) => setTimeout(resolve, 2_000));
    assert.equal(await page.getByText("Your meeting is waiting to reconnect").count(), 0);
    assert.ok((await storedReportRows(meeting.id, token)).length >= 1);
  } finally {
    await page.close();
    await endIfLive(meeting.id, token);
  }
});
