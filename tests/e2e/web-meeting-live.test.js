// A live meeting in headless Chromium against the real local service, with the service's speech
// fixture as the microphone: the meeting page starts recording by itself, streams exact PCM
// frames, shows the recognised words as partial then final rows, comes back from a lost
// connection as the same client without losing or repeating a final, sends nothing while paused,
// and ends on the server's confirmation when the user ends it.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";
import {
  endMeeting,
  fakeMicrophoneArgs,
  newLiveMeeting,
  openStartingMeeting,
} from "./lib/meeting.js";
import { jsonFrames, routeStreamToService } from "./lib/stream.js";

const STREAM_ORIGIN = process.env.TAVREL_STREAM_ORIGIN ?? "http://127.0.0.1:8002";
const FRAME_BYTES = 1920;

let harness;
let service;
let server;
let browser;
let sockets;
let owner;

before(async () => {
  harness = await startServiceHarness({ browserArgs: fakeMicrophoneArgs() });
  ({ service, server, browser } = harness);
  owner = await service.newUser("lan@example.com", "Lan Pham", "lan-password");
  sockets = await routeStreamToService(browser.context, STREAM_ORIGIN, service);
});

after(() => harness?.stop());

/** Resolves once `check` holds, checking every 100 ms for at most `seconds`. */
async function waitFor(check, what, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test("a meeting records the microphone, shows the words it hears and survives a lost connection", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    await openStartingMeeting(page, server.origin, meeting.id);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();

    const finalRow = page.locator('li[data-final="true"]', { hasText: /report/i });
    await finalRow.waitFor({ timeout: 30_000 });
    const words = (await finalRow.textContent()).toLowerCase();
    const expected = ["finish", "report", "meeting", "friday"];
    assert.ok(expected.filter((word) => words.includes(word)).length >= 3, `recognised: ${words}`);

    const owned = () => sockets.filter((socket) => socket.url.includes("/api/v1/ws/live/"));
    const [first] = owned();
    const audioOf = (socket) => socket.sent.filter(({ data }) => typeof data !== "string");
    const sentTypes = (socket) => jsonFrames(socket.sent).map((frame) => frame.type);

    // Every frame is exactly 60 ms of 16 kHz 16-bit audio, at about 16.7 a second.
    const frames = audioOf(first);
    assert.ok(frames.length > 40, `${frames.length} audio frames`);
    assert.deepEqual(
      frames.filter(({ data }) => data.length !== FRAME_BYTES).map(({ data }) => data.length),
      [],
    );
    const rate = (frames.length - 1) / ((frames.at(-1).at - frames[0].at) / 1000);
    assert.ok(rate > 10 && rate < 25, `${rate.toFixed(1)} frames a second`);
    // The words came as partials before their final.
    const heard = jsonFrames(first.received).map((frame) => frame.type);
    assert.ok(heard.indexOf("partial_segment") >= 0, heard.join(","));
    assert.ok(heard.indexOf("partial_segment") < heard.indexOf("segment"), heard.join(","));

    // A lost connection comes back as the same client, resuming the same meeting.
    first.drop();
    await waitFor(() => owned().length === 2 && audioOf(owned()[1]).length > 5, "a reconnect");
    const firstQuery = new URL(first.url).searchParams;
    const secondQuery = new URL(owned()[1].url).searchParams;
    assert.equal(secondQuery.get("resume_recording_id"), meeting.id);
    assert.equal(secondQuery.get("client_id"), firstQuery.get("client_id"));
    const second = owned()[1];

    // Nothing is sent while paused; audio flows again on resume.
    await page.getByRole("button", { name: "Pause" }).click();
    await waitFor(() => sentTypes(second).includes("pause"), "the pause frame");
    const whilePaused = audioOf(second).length;
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(audioOf(second).length, whilePaused, "audio sent while paused");
    await page.getByRole("button", { name: "Resume" }).click();
    await waitFor(() => audioOf(second).length > whilePaused + 5, "audio after resuming");

    // Ending flushes, reports the audio, stops, and waits for the server's confirmation.
    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    const types = sentTypes(second);
    assert.ok(types.indexOf("audio_stats") < types.indexOf("stop"), types.join(","));
    assert.equal(jsonFrames(second.received).at(-1)?.type, "done");
    assert.equal(owned().length, 2, "no further connection");
    assert.equal(await page.locator("li", { hasText: /report/i }).count(), 1, "one final row");

    // The service kept the final words.
    const detail = await service.call(
      "GET",
      `/api/v1/recordings/${meeting.id}/detail`,
      undefined,
      token,
    );
    assert.equal(detail.body.recording.status, "done");
    const finals = detail.body.transcript.filter((row) => /report/i.test(row.text));
    assert.equal(finals.length, 1, JSON.stringify(detail.body.transcript));
  } finally {
    await page.close();
  }
});

test("a second tab takes the meeting over and the first turns read-only", async () => {
  const { meeting } = await newLiveMeeting(service, owner);
  const first = await browser.context.newPage();
  const second = await browser.context.newPage();
  try {
    await signInPage(first, server.origin, owner);
    const before = sockets.length;
    await openStartingMeeting(first, server.origin, meeting.id);
    await first.getByRole("status").filter({ hasText: "In meeting" }).waitFor();

    await second.goto(`${server.origin}/recordings/detail?id=${meeting.id}`);
    const offer = second.getByRole("dialog", {
      name: "The meeting is connected on another device",
    });
    await offer.getByRole("button", { name: "Move", exact: true }).click();
    await second.getByRole("status").filter({ hasText: "In meeting" }).waitFor();
    await first.getByText("This meeting is being recorded on another device or tab.").waitFor();
    assert.equal(await first.getByRole("button", { name: "End meeting" }).count(), 0);

    const [held, moved] = sockets
      .slice(before)
      .filter((socket) => socket.url.includes("/ws/live/"));
    const heldQuery = new URL(held.url).searchParams;
    const movedQuery = new URL(moved.url).searchParams;
    assert.equal(movedQuery.get("takeover"), "1");
    assert.equal(movedQuery.get("resume_recording_id"), meeting.id);
    assert.notEqual(movedQuery.get("client_id"), heldQuery.get("client_id"));
    assert.ok(jsonFrames(held.received).some((frame) => frame.type === "superseded"));

    await endMeeting(second);
    await second.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
  } finally {
    await first.close();
    await second.close();
  }
});

test("a service killed and started again mid-meeting loses no final", async () => {
  const { token, meeting } = await newLiveMeeting(service, owner);
  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    const before = sockets.length;
    await openStartingMeeting(page, server.origin, meeting.id);
    await page
      .locator('li[data-final="true"]', { hasText: /report/i })
      .waitFor({ timeout: 30_000 });

    await service.restart();
    const owned = () =>
      sockets.slice(before).filter((socket) => socket.url.includes("/api/v1/ws/live/"));
    // Attempts made while the service is still starting fail; the one that streams counts.
    const resumed = () =>
      owned()
        .slice(1)
        .find((socket) => socket.sent.length > 5);
    await waitFor(() => resumed() !== undefined, "a reconnect", 45);
    assert.equal(new URL(resumed().url).searchParams.get("resume_recording_id"), meeting.id);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();

    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    assert.equal(await page.locator("li", { hasText: /report/i }).count(), 1, "one final row");
    const detail = await service.call(
      "GET",
      `/api/v1/recordings/${meeting.id}/detail`,
      undefined,
      await service.tokenFor(owner),
    );
    assert.equal(detail.body.recording.status, "done");
    const finals = detail.body.transcript.filter((row) => /report/i.test(row.text));
    assert.equal(finals.length, 1, JSON.stringify(detail.body.transcript));
  } finally {
    await page.close();
  }
});
