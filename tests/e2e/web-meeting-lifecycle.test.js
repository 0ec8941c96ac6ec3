// How a meeting page resumes and ends a meeting, in headless Chromium against the real local
// service with its speech fixture as the microphone: a reload right after "End meeting" does not
// resume the meeting, a resume while another meeting of the user is live is refused and names
// that meeting, ending with a closing note and guests stores the note and mails the summary
// before the stop, a scheduled meeting that never started is closed after a confirmation and
// only armed again by a resume, and a start refused the microphone fails the meeting on the
// service and reads as failed, not completed.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";
import { fakeMicrophoneArgs, newLiveMeeting, openStartingMeeting } from "./lib/meeting.js";
import { jsonFrames, routeStreamToService } from "./lib/stream.js";

const STREAM_ORIGIN = process.env.TAVREL_STREAM_ORIGIN ?? "http://127.0.0.1:8002";

let harness;
let service;
let server;
let browser;
let sockets;
// While set, the pages' stop frames never reach the service, as if the network lost them.
let losingStops = false;

before(async () => {
  harness = await startServiceHarness({ browserArgs: fakeMicrophoneArgs() });
  ({ service, server, browser } = harness);
  sockets = await routeStreamToService(browser.context, STREAM_ORIGIN, service, {
    holds: (data) => losingStops && typeof data === "string" && JSON.parse(data).type === "stop",
  });
});

after(() => harness?.stop());

const ownerSockets = () => sockets.filter((socket) => socket.url.includes("/api/v1/ws/live/"));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** A new user signed in on a new page. */
async function signedInPage(email) {
  const user = await service.newUser(email, "Mai Tran", "mai-password-1");
  const page = await browser.context.newPage();
  await signInPage(page, server.origin, user);
  return { user, page };
}

/** The meeting as the service has it now. */
async function stored(user, meetingId) {
  const reply = await service.call(
    "GET",
    `/api/v1/recordings/${meetingId}`,
    undefined,
    await service.tokenFor(user),
  );
  return reply.body;
}

/** Starts `meetingId` on `page` and waits until it records. */
async function recordOn(page, meetingId) {
  await openStartingMeeting(page, server.origin, meetingId);
  await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });
}

/** Presses Resume on the page and resumes from the "Resume meeting" dialog with nothing changed. */
async function resumeUnchanged(page) {
  await page.getByRole("button", { name: "Resume" }).click();
  await page
    .getByRole("dialog", { name: "Resume meeting" })
    .getByRole("button", { name: "Resume", exact: true })
    .click();
}

/**
 * Ends the meeting on `page` while its stop is lost on the way, then reloads the page: the service
 * still has the meeting live, and only the page's memory of the stop keeps it from resuming.
 */
async function endLosingTheStopAndReload(page) {
  losingStops = true;
  try {
    await page.getByRole("button", { name: "End meeting" }).click();
    const dialog = page.getByRole("dialog", { name: "End meeting" });
    await dialog.getByRole("button", { name: "End meeting" }).click();
    await page.getByRole("status").filter({ hasText: "Saving" }).waitFor();
    await page.reload();
  } finally {
    losingStops = false;
  }
  await page.getByRole("button", { name: "Resume" }).waitFor();
}

test("a reload right after End meeting does not resume the meeting", async () => {
  const { user, page } = await signedInPage("reload@example.com");
  try {
    const { meeting } = await newLiveMeeting(service, user);
    await recordOn(page, meeting.id);
    const before = ownerSockets().length;

    await endLosingTheStopAndReload(page);
    await pause(3000);
    assert.equal(ownerSockets().length, before, "the reload opened a live socket");
    assert.equal((await stored(user, meeting.id)).status, "uploading");
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();
  } finally {
    await page.close();
  }
});

test("a resume while another meeting of the user is live is refused and names it", async () => {
  const { user, page } = await signedInPage("two-meetings@example.com");
  const other = await browser.context.newPage();
  try {
    // This page still offers to resume its meeting when the service has ended it meanwhile…
    const { token, meeting: stale } = await newLiveMeeting(service, user);
    await recordOn(page, stale.id);
    await endLosingTheStopAndReload(page);
    const ended = await service.call(
      "POST",
      `/api/v1/recordings/${stale.id}/force-end`,
      null,
      token,
    );
    assert.equal(ended.status, 200);
    // …and the user started another meeting in another tab.
    const { meeting: live } = await newLiveMeeting(service, user);
    await other.goto(`${server.origin}/dashboard`);
    await recordOn(other, live.id);
    const before = ownerSockets().length;

    await resumeUnchanged(page);
    const notice = page.getByRole("alert").filter({ hasText: "You already have the meeting" });
    await notice.waitFor();
    assert.match(
      await notice.textContent(),
      /You already have the meeting Planning in project Weekly\. End that meeting before resuming another one\./,
    );
    assert.deepEqual(await notice.locator("strong").allTextContents(), ["Planning", "Weekly"]);
    await pause(1000);
    assert.equal(ownerSockets().length, before, "the refused resume opened a live socket");

    await notice.getByRole("link", { name: "Open that meeting" }).click();
    await page.waitForURL((url) => url.searchParams.get("id") === live.id);
  } finally {
    await page.close();
    await other.close();
  }
});

test("ending with a note and guests stores the note, mails the summary, then ends", async () => {
  const { user, page } = await signedInPage("closing-note@example.com");
  const calls = [];
  page.on("request", (request) => {
    if (request.method() === "POST")
      calls.push({ at: Date.now(), path: new URL(request.url()).pathname });
  });
  try {
    const { token, meeting } = await newLiveMeeting(service, user);
    await recordOn(page, meeting.id);
    const socket = ownerSockets().at(-1);

    await page.getByRole("button", { name: "End meeting" }).click();
    const dialog = page.getByRole("dialog", { name: "End meeting" });
    await dialog.getByLabel("Closing note").fill("Send the draft to Lan by Friday");
    const guests = dialog.getByLabel("Mail the summary to guests");
    await guests.fill("lan@example.com, not-an-address");
    await dialog.getByRole("button", { name: "End meeting" }).click();
    await dialog.getByText("These e-mail addresses are not valid: not-an-address").waitFor();
    await guests.fill("lan@example.com");
    await dialog.getByRole("button", { name: "End meeting" }).click();
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });

    const notes = await service.call(
      "GET",
      `/api/v1/recordings/${meeting.id}/notes`,
      undefined,
      token,
    );
    const contents = (Array.isArray(notes.body) ? notes.body : notes.body.items).map(
      (n) => n.content,
    );
    assert.deepEqual(contents, ["Send the draft to Lan by Friday"]);
    assert.equal((await stored(user, meeting.id)).status, "done");

    // The note and the mail went out before the stop frame.
    const noteAt = calls.find((call) => call.path.endsWith("/notes"))?.at;
    const mailAt = calls.find((call) => call.path.endsWith("/summary/mail"))?.at;
    const stopAt = socket.sent.find(
      ({ data }) => typeof data === "string" && JSON.parse(data).type === "stop",
    )?.at;
    assert.ok(noteAt <= mailAt && mailAt <= stopAt, JSON.stringify({ noteAt, mailAt, stopAt }));
    assert.equal(jsonFrames(socket.received).at(-1)?.type, "done");
  } finally {
    await page.close();
  }
});

test("a scheduled meeting that never started is closed after a confirmation", async () => {
  const { user, page } = await signedInPage("scheduled@example.com");
  const calls = [];
  page.on("request", (request) =>
    calls.push(`${request.method()} ${new URL(request.url()).pathname}`),
  );
  try {
    const token = await service.tokenFor(user);
    const project = await service.call("POST", "/api/v1/projects", { name: "Weekly" }, token);
    const created = await service.call(
      "POST",
      "/api/v1/recordings",
      { project_id: project.body.id, name: "Retro", live_meeting: true, scheduled: true },
      token,
    );
    assert.equal(created.status, 201, JSON.stringify(created.body));
    const meeting = created.body;
    const before = ownerSockets().length;
    await page.goto(`${server.origin}/recordings/detail?id=${meeting.id}`);

    await page.getByRole("button", { name: "End meeting" }).click();
    const confirm = page.getByRole("dialog", { name: "End meeting" });
    await confirm.getByText("Are you sure you want to end this meeting?").waitFor();
    await confirm.getByRole("button", { name: "Cancel" }).click();
    assert.equal((await stored(user, meeting.id)).status, "pending", "Cancel ended it");

    await page.getByRole("button", { name: "End meeting" }).click();
    await confirm.getByRole("button", { name: "End meeting" }).click();
    await confirm.waitFor({ state: "detached" });
    assert.ok(
      calls.includes(`POST /api/v1/recordings/${meeting.id}/end-scheduled`),
      calls.join("\n"),
    );
    assert.equal((await stored(user, meeting.id)).status, "done");

    // Resuming the closed scheduled meeting only arms it again; nothing starts.
    await resumeUnchanged(page);
    await page.waitForResponse((response) =>
      response.url().endsWith(`/api/v1/recordings/${meeting.id}/resume-scheduled`),
    );
    assert.equal((await stored(user, meeting.id)).status, "pending");
    await page.getByRole("button", { name: "Start" }).waitFor();
    assert.equal(ownerSockets().length, before, "a live socket was opened");
  } finally {
    await page.close();
  }
});

test("a start refused the microphone fails the meeting, reads as failed and resumes once allowed", async () => {
  const { user, page } = await signedInPage("denied@example.com");
  try {
    const { meeting } = await newLiveMeeting(service, user);
    // The browser answers the page's microphone request as a user who said no until the test
    // allows it (the test browser's own prompt always says yes).
    await page.addInitScript(() => {
      const allowed = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      window.microphoneAllowed = false;
      navigator.mediaDevices.getUserMedia = (constraints) =>
        window.microphoneAllowed
          ? allowed(constraints)
          : Promise.reject(new DOMException("Permission denied", "NotAllowedError"));
    });
    const reported = page.waitForResponse(
      (response) =>
        response.url().endsWith(`/api/v1/recordings/${meeting.id}/client-error`) &&
        response.request().method() === "PATCH",
    );
    const before = ownerSockets().length;
    await openStartingMeeting(page, server.origin, meeting.id);

    assert.equal((await reported).status(), 200);
    await page
      .getByRole("alert")
      .filter({ hasText: "530: Microphone access was not granted." })
      .waitFor();
    const help = page.getByRole("link", { name: "How to fix microphone and audio problems" });
    assert.equal(await help.getAttribute("href"), "/faq?topic=mic-errors&code=530");
    await page.getByRole("status").filter({ hasText: "Failed" }).waitFor();
    assert.equal(await page.getByRole("status").filter({ hasText: "Completed" }).count(), 0);
    const failed = await stored(user, meeting.id);
    assert.equal(failed.status, "error");
    assert.equal(failed.error_code, 530);
    assert.equal(ownerSockets().length, before, "a live socket was opened");

    // The text says to resume once the microphone is allowed: the failed meeting records again.
    await page.evaluate(() => {
      window.microphoneAllowed = true;
    });
    await resumeUnchanged(page);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });
    const resumed = await stored(user, meeting.id);
    assert.equal(resumed.status, "uploading");
    assert.equal(resumed.error_code ?? null, null);
  } finally {
    await page.close();
  }
});
