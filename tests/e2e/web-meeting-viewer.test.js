// Following a live meeting from another seat, in headless Chromium against the real local service:
// a project member sees the words the owner's microphone hears appear while they are spoken, the
// notes each of them adds, the host's pause and resume, and the finished meeting once the owner
// ends it; the owner's second tab that does not take the meeting over follows it the same way.
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";
import {
  endMeeting,
  fakeMicrophoneArgs,
  openStartingMeeting,
  speechFixture,
} from "./lib/meeting.js";
import { openSecondUser } from "./lib/second-user.js";
import { jsonFrames, routeStreamToService } from "./lib/stream.js";

const STREAM_ORIGIN = process.env.TAVREL_STREAM_ORIGIN ?? "http://127.0.0.1:8002";
// The owner's microphone is silent this long before the words, so that a follower who opens the
// meeting once it runs is there before they are spoken.
const SILENCE_SECONDS = 12;

/** The speech fixture (16-bit PCM) with `seconds` of silence before it, as a new WAV file. */
async function delayedSpeech(seconds, folder) {
  const wav = await readFile(speechFixture);
  const dataAt = wav.indexOf("data", 12);
  assert.ok(dataAt > 0, "the fixture has a data chunk");
  const format = wav.subarray(0, dataAt);
  const samples = wav.subarray(dataAt + 8, dataAt + 8 + wav.readUInt32LE(dataAt + 4));
  const silence = Buffer.alloc(seconds * wav.readUInt32LE(28)); // bytes per second
  const header = Buffer.alloc(8);
  header.write("data", 0);
  header.writeUInt32LE(silence.length + samples.length, 4);
  const file = Buffer.concat([format, header, silence, samples]);
  file.writeUInt32LE(file.length - 8, 4);
  const path = join(folder, "delayed-speech.wav");
  await writeFile(path, file);
  return path;
}

let folder;
let harness;
let service;
let server;
let ownerSockets;
let owner;
let member;
let memberSeat;

before(async () => {
  folder = await mkdtemp(join(tmpdir(), "tavrel-viewer-"));
  const wav = await delayedSpeech(SILENCE_SECONDS, folder);
  harness = await startServiceHarness({ browserArgs: fakeMicrophoneArgs(wav) });
  ({ service, server } = harness);
  owner = await service.newUser("lan@example.com", "Lan Pham", "lan-password");
  member = await service.newUser("minh@example.com", "Minh Vo", "minh-password");
  ownerSockets = await routeStreamToService(harness.browser.context, STREAM_ORIGIN, service);
  memberSeat = await openSecondUser({
    service,
    server,
    user: member,
    streamOrigin: STREAM_ORIGIN,
  });
});

after(async () => {
  await memberSeat?.close();
  await harness?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

/** A live meeting in a project of the owner's that `member` belongs to. */
async function sharedLiveMeeting() {
  const token = await service.tokenFor(owner);
  const project = await service.call(
    "POST",
    "/api/v1/projects",
    { name: "Weekly", members: [{ user_id: member.id, role: "member" }] },
    token,
  );
  assert.equal(project.status, 201, JSON.stringify(project.body));
  const meeting = await service.call(
    "POST",
    "/api/v1/recordings",
    { project_id: project.body.id, name: "Planning", live_meeting: true, speech_languages: ["en"] },
    token,
  );
  assert.equal(meeting.status, 201, JSON.stringify(meeting.body));
  return meeting.body;
}

/** Starts the meeting on a new page of the owner's; resolves to that page once it records. */
async function ownerRecording(meeting) {
  const page = await harness.browser.context.newPage();
  await signInPage(page, server.origin, owner);
  await openStartingMeeting(page, server.origin, meeting.id);
  await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();
  return page;
}

const finalRow = (page) => page.locator('li[data-final="true"]', { hasText: /report/i });

/** Adds a note on `page` through its notes box. */
async function addNote(page, text) {
  await page.getByLabel("Write a note").fill(text);
  await page.getByLabel("Write a note").press("Enter");
}

/** The frames of `type` a bridged viewer socket received. */
const viewerFrames = (sockets, meeting, type) =>
  sockets
    .filter((socket) => socket.url.includes(`/api/v1/ws/recordings/${meeting.id}/viewer`))
    .flatMap((socket) => jsonFrames(socket.received))
    .filter((frame) => frame.type === type);

test("a member follows the owner's meeting live, shares notes and sees it finish", async () => {
  const meeting = await sharedLiveMeeting();
  const ownerPage = await ownerRecording(meeting);
  const page = memberSeat.page;
  try {
    await page.goto(`${server.origin}/recordings/detail?id=${meeting.id}`);
    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor();
    assert.equal(await page.getByRole("button", { name: "End meeting" }).count(), 0);

    // The words reach the member while they are spoken: partial rows first, then one final.
    await finalRow(page).waitFor({ timeout: 40_000 });
    const words = (await finalRow(page).textContent()).toLowerCase();
    assert.ok(
      ["finish", "report", "meeting", "friday"].filter((word) => words.includes(word)).length >= 3,
      `recognised: ${words}`,
    );
    const heard = memberSeat.sockets.flatMap((socket) => jsonFrames(socket.received));
    assert.ok(
      viewerFrames(memberSeat.sockets, meeting, "partial_segment").length > 0,
      JSON.stringify(heard.map((frame) => [frame.type, frame.text ?? frame.segments?.length])),
    );
    assert.ok(viewerFrames(memberSeat.sockets, meeting, "segment").length > 0);
    assert.equal(await page.locator("li", { hasText: /report/i }).count(), 1, "one row");

    // Notes go both ways over the live sockets.
    await addNote(ownerPage, "Send the agenda");
    await page.getByRole("listitem").filter({ hasText: "Send the agenda" }).waitFor();
    await addNote(page, "Bring the figures");
    await ownerPage.getByRole("listitem").filter({ hasText: "Bring the figures" }).waitFor();

    // The host's pause and resume.
    await ownerPage.getByRole("button", { name: "Pause" }).click();
    await page.getByText("The host paused the meeting.").waitFor();
    await ownerPage.getByRole("button", { name: "Resume" }).click();
    await page.getByText("The host resumed the meeting.").waitFor();
    await page.getByText("The host resumed the meeting.").waitFor({ state: "detached" });

    // The owner ends it: the member's page shows the finished meeting, its socket closed.
    await endMeeting(ownerPage);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    await finalRow(page).waitFor();
    assert.equal(await page.locator("li", { hasText: /report/i }).count(), 1, "one row");
    const viewers = memberSeat.sockets.filter((socket) => socket.url.includes("/viewer"));
    assert.equal(viewers.length, 1, "one viewer socket");
    assert.notEqual(viewers[0].closed, null, "the viewer socket closed");
  } finally {
    await ownerPage.close();
  }
});

test("the owner's second tab that does not take the meeting over follows it live", async () => {
  const meeting = await sharedLiveMeeting();
  const ownerPage = await ownerRecording(meeting);
  const second = await harness.browser.context.newPage();
  try {
    const before = ownerSockets.length;
    await second.goto(`${server.origin}/recordings/detail?id=${meeting.id}`);
    const offer = second.getByRole("dialog", {
      name: "The meeting is connected on another device",
    });
    await offer.getByRole("button", { name: "Don't move" }).click();
    await second.getByText("This meeting is being recorded on another device or tab.").waitFor();

    await finalRow(second).waitFor({ timeout: 40_000 });
    const opened = ownerSockets.slice(before).map((socket) => new URL(socket.url).pathname);
    assert.deepEqual(opened, [`/api/v1/ws/recordings/${meeting.id}/viewer`]);
    assert.ok(viewerFrames(ownerSockets.slice(before), meeting, "segment").length > 0);
    await finalRow(ownerPage).waitFor();

    await endMeeting(ownerPage);
    await second.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
  } finally {
    await second.close();
    await ownerPage.close();
  }
});
