// Resuming a finished meeting in headless Chromium against the real local service, with the
// service's speech fixture as the microphone: the meeting records and ends, "Resume" opens the
// "Resume meeting" dialog, a new name and a typed document go to the service with the resume, and
// the meeting records again, its new words stored after the old ones. A reload while recording and
// a resume show every stored row once, though each ready frame replays them, and a mark set on a
// live row reaches its stored row after the end. A meeting the service
// ends for lack of new transcript (after seconds here) shows "Meeting paused" over its stored
// transcript, and "Continue" records it again.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";
import {
  endMeeting,
  fakeMicrophoneArgs,
  newLiveMeeting,
  openStartingMeeting,
} from "./lib/meeting.js";
import { routeStreamToService } from "./lib/stream.js";
import { seededSegment } from "./lib/transcript.js";

const STREAM_ORIGIN = process.env.TAVREL_STREAM_ORIGIN ?? "http://127.0.0.1:8002";
// Long enough for each step of a test to follow the words it waits for.
process.env.TAVREL_TRANSCRIPT_INACTIVITY = "15";

let harness;
let service;
let server;
let browser;
let sockets;
let owner;

before(async () => {
  harness = await startServiceHarness({ browserArgs: fakeMicrophoneArgs() });
  ({ service, server, browser } = harness);
  owner = await service.newUser("hoa@example.com", "Hoa Le", "hoa-password-1");
  sockets = await routeStreamToService(browser.context, STREAM_ORIGIN, service);
});

after(() => harness?.stop());

const ownerSockets = () => sockets.filter((socket) => socket.url.includes("/api/v1/ws/live/"));

/** Resolves once `check` holds, checking every 100 ms for at most `seconds`. */
async function waitFor(check, what, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test("a finished meeting resumes with a new name and document and records after its old words", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  const page = await browser.context.newPage();
  const finalRows = page.locator('li[data-final="true"]', { hasText: /report/i });
  try {
    await signInPage(page, server.origin, owner);
    await openStartingMeeting(page, server.origin, meeting.id);
    await finalRows.first().waitFor({ timeout: 30_000 });
    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    const before = ownerSockets().length;

    await page.getByRole("button", { name: "Resume", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Resume meeting" });
    const name = dialog.getByLabel("Meeting name");
    assert.equal(await name.inputValue(), "Planning");
    await name.fill("Planning, continued");
    await dialog.getByRole("button", { name: "Add text document" }).click();
    await dialog.getByLabel("Document name").fill("Agenda");
    await dialog.getByLabel("Content").fill("Finish the report by Friday.");
    await dialog.getByRole("button", { name: "Resume", exact: true }).click();
    await dialog.waitFor({ state: "detached" });

    await waitFor(() => ownerSockets().length === before + 1, "the resumed socket");
    const resumed = ownerSockets().at(-1);
    assert.equal(new URL(resumed.url).searchParams.get("resume_recording_id"), meeting.id);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });
    await page.waitForFunction(
      () =>
        [...document.querySelectorAll('li[data-final="true"]')].filter((row) =>
          /report/i.test(row.textContent),
        ).length >= 2,
      undefined,
      { timeout: 40_000 },
    );

    const live = await service.call("GET", `/api/v1/recordings/${meeting.id}`, undefined, token);
    assert.equal(live.body.status, "uploading");
    assert.equal(live.body.name, "Planning, continued");
    assert.equal(live.body.ended_at, null);
    const documents = await service.call(
      "GET",
      `/api/v1/recordings/${meeting.id}/documents`,
      undefined,
      token,
    );
    assert.deepEqual(
      documents.body.map((document) => document.name),
      ["Agenda.txt"],
    );

    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    const detail = await service.call(
      "GET",
      `/api/v1/recordings/${meeting.id}/detail`,
      undefined,
      token,
    );
    assert.equal(detail.body.recording.status, "done");
    const rows = detail.body.transcript;
    assert.deepEqual(
      rows.map((row) => row.sequence),
      rows.map((_, index) => index),
    );
    const said = rows.filter((row) => /report/i.test(row.text));
    assert.equal(said.length, 2, JSON.stringify(rows));
    assert.ok(said[1].start >= said[0].end, JSON.stringify(said));
  } finally {
    await page.close();
  }
});

/** How often `pattern` occurs in the final rows `page` shows, counted in the page. */
const finalsSaying = (page, pattern) =>
  page.evaluate(
    (source) =>
      [...document.querySelectorAll('li[data-final="true"]')]
        .map((row) => row.textContent)
        .join("\n")
        .match(new RegExp(source, "gi"))?.length ?? 0,
    pattern,
  );

test("a reload while recording and a resume show every stored row once, and a live mark is kept", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  // Rows of one speaker half a second apart, as the owner's live view folds them.
  const seeded = [0, 1, 2].map((sequence) => seededSegment(sequence, ["Speaker 1"]));
  const seed = await service.call(
    "POST",
    `/api/v1/recordings/${meeting.id}/transcript-segments/seed`,
    { segments: seeded },
    token,
  );
  assert.equal(seed.status, 201, JSON.stringify(seed.body));
  const page = await browser.context.newPage();
  // Each session hears the fixture once: its words come after the ready frame's replay.
  const shownOnce = async (sessions) => {
    await page.waitForFunction(
      (count) =>
        [...document.querySelectorAll('li[data-final="true"]')]
          .map((row) => row.textContent)
          .join("\n")
          .match(/report/gi)?.length >= count,
      sessions,
      { timeout: 40_000 },
    );
    for (const { text } of seeded) assert.equal(await finalsSaying(page, text), 1, text);
    assert.equal(await finalsSaying(page, "report"), sessions);
  };
  try {
    await signInPage(page, server.origin, owner);
    await openStartingMeeting(page, server.origin, meeting.id);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });
    await shownOnce(1);

    const beforeReload = ownerSockets().length;
    await page.reload();
    await waitFor(() => ownerSockets().length === beforeReload + 1, "the socket after the reload");
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });
    await shownOnce(2);

    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    const beforeResume = ownerSockets().length;
    await page.getByRole("button", { name: "Resume", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Resume meeting" });
    await dialog.getByRole("button", { name: "Resume", exact: true }).click();
    await dialog.waitFor({ state: "detached" });
    await waitFor(() => ownerSockets().length === beforeResume + 1, "the resumed socket");
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });
    await shownOnce(3);
    // The row just heard is live: its mark waits for its stored row, past the end.
    const heard = page.locator('li[data-final="true"]').last();
    await heard.getByRole("button", { name: "Important" }).click();

    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    const storedRows = async () => {
      const stored = await service.call(
        "GET",
        `/api/v1/recordings/${meeting.id}/transcript-segments`,
        undefined,
        token,
      );
      return stored.body;
    };
    const rows = await storedRows();
    assert.equal(JSON.stringify(rows).match(/report/gi)?.length, 3, JSON.stringify(rows));
    const last = rows.filter((row) => /report/i.test(row.text)).at(-1);
    const deadline = Date.now() + 20_000;
    while (!(await storedRows()).find((row) => row.id === last.id).is_important) {
      assert.ok(Date.now() < deadline, "the live row's mark never reached its stored row");
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  } finally {
    await page.close();
  }
});

test("a meeting ended for lack of new transcript continues from the Meeting paused dialog", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    await openStartingMeeting(page, server.origin, meeting.id);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });

    const paused = page.getByRole("dialog", { name: "Meeting paused" });
    await paused.waitFor({ timeout: 60_000 });
    // The finished view shows the transcript stored since the page loaded the meeting.
    await page.getByRole("button", { name: "Important only" }).waitFor();
    await page.locator('li[data-final="true"]', { hasText: /report/i }).waitFor();
    const ended = await service.call("GET", `/api/v1/recordings/${meeting.id}`, undefined, token);
    assert.equal(ended.body.status, "done");
    assert.equal(ended.body.auto_finalized_reason, "transcript_inactivity");

    const before = ownerSockets().length;
    await paused.getByRole("button", { name: "Continue" }).click();
    await paused.waitFor({ state: "detached" });
    await waitFor(() => ownerSockets().length === before + 1, "the continued socket");
    assert.equal(
      new URL(ownerSockets().at(-1).url).searchParams.get("resume_recording_id"),
      meeting.id,
    );
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();
    const live = await service.call("GET", `/api/v1/recordings/${meeting.id}`, undefined, token);
    assert.equal(live.body.status, "uploading");
    assert.equal(live.body.auto_finalized_reason, null);

    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
  } finally {
    await page.close();
  }
});
