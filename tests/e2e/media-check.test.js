// The media check page in headless Chromium with its fake camera and microphone: captures,
// abandoned requests, the two-minute limit and the saved report.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before, test } from "node:test";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

const FAKE_MEDIA = [
  "--use-fake-device-for-media-stream",
  "--use-fake-ui-for-media-stream",
  "--auto-select-desktop-capture-source=Entire screen",
];

let server;
let browser;

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser({ args: FAKE_MEDIA });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

async function openCheck(context, { init } = {}) {
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  await page.goto(`${server.origin}/desktop-media-check`);
  return page;
}

/** The report as the page shows it. */
async function report(page) {
  return JSON.parse(await page.locator("#status").textContent());
}

async function eventNames(page) {
  return (await report(page)).events.map((entry) => entry.event);
}

function waitForEvent(page, name, count = 1) {
  return page.waitForFunction(
    ([name, count]) => {
      const events = JSON.parse(document.getElementById("status").textContent).events;
      return events.filter((entry) => entry.event === name).length >= count;
    },
    [name, count],
  );
}

async function buttons(page) {
  return page.evaluate(() =>
    Object.fromEntries(
      ["mic", "screen", "stop"].map((id) => [id, !document.getElementById(id).disabled]),
    ),
  );
}

const IDLE = { mic: true, screen: true, stop: false };
const BUSY = { mic: false, screen: false, stop: true };

test("a microphone capture records chunks, and stopping loads a playback that the next one replaces", async () => {
  const page = await openCheck(browser.context);
  try {
    assert.equal(await page.locator("html").getAttribute("lang"), "vi");
    assert.deepEqual(await buttons(page), IDLE);
    const playbacks = [];
    for (let round = 1; round <= 2; round++) {
      await page.click("#mic");
      await waitForEvent(page, "audio-chunk", round);
      assert.deepEqual(await buttons(page), BUSY);
      await page.click("#stop");
      await page.waitForFunction(
        (previous) => {
          const src = document.getElementById("playback").src;
          return src.startsWith("blob:") && src !== previous;
        },
        playbacks.at(-1) ?? "",
      );
      playbacks.push(await page.locator("#playback").getAttribute("src"));
      assert.deepEqual(await buttons(page), IDLE);
    }
    const fetchable = (url) =>
      page.evaluate(
        (url) =>
          fetch(url).then(
            (response) => response.ok,
            () => false,
          ),
        url,
      );
    assert.equal(await fetchable(playbacks[0]), false, "the first recording's URL was released");
    assert.equal(await fetchable(playbacks[1]), true);

    const { events, getUserMedia, mediaRecorder } = await report(page);
    assert.equal(getUserMedia, "function");
    assert.equal(mediaRecorder, "function");
    const firstRound = events.slice(0, events.findIndex((entry) => entry.event === "stopped") + 1);
    assert.deepEqual(
      firstRound.map((entry) => entry.event).filter((name) => name !== "audio-chunk"),
      ["ready", "track", "started", "stopped"],
    );
    assert.equal(events[1].kind, "audio");
    assert.ok(events.find((entry) => entry.event === "audio-chunk").bytes > 0);
    assert.match(events[0].time, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  } finally {
    await page.close();
  }
});

test("a screen capture shows its preview, and a track that ends stops the capture", async () => {
  const page = await openCheck(browser.context);
  try {
    await page.click("#screen");
    await waitForEvent(page, "started");
    assert.equal(
      await page.evaluate(() => document.getElementById("preview").srcObject !== null),
      true,
    );
    const { events } = await report(page);
    assert.deepEqual(
      events.map((entry) => entry.event),
      [
        "ready",
        ...events.filter((entry) => entry.event === "track").map(() => "track"),
        "screen-audio",
        "started",
      ],
    );
    const video = events.find((entry) => entry.event === "track" && entry.kind === "video");
    assert.equal(video.settings.displaySurface, "monitor");
    const audio = events.find((entry) => entry.event === "screen-audio");
    assert.equal(
      audio.available,
      events.some((entry) => entry.kind === "audio"),
    );

    // The platform ends a shared screen when the user stops sharing from its own controls.
    await page.evaluate(() => {
      const track = document.getElementById("preview").srcObject.getVideoTracks()[0];
      track.dispatchEvent(new Event("ended"));
    });
    await waitForEvent(page, "stopped");
    assert.deepEqual((await eventNames(page)).slice(-2), ["ended", "stopped"]);
    assert.equal(await page.evaluate(() => document.getElementById("preview").srcObject), null);
    assert.deepEqual(await buttons(page), IDLE);
  } finally {
    await page.close();
  }
});

test("stop while the platform is still asking abandons the request and releases a late stream", async () => {
  // Holds each microphone request until the test lets it through, as a permission prompt would.
  const holdRequests = () => {
    const ask = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
    window.pending = [];
    window.late = [];
    navigator.mediaDevices.getUserMedia = (constraints) =>
      new Promise((resolve) => {
        window.pending.push(async () => {
          const stream = await ask(constraints);
          window.late.push(stream);
          resolve(stream);
        });
      });
  };
  const page = await openCheck(browser.context, { init: holdRequests });
  try {
    await page.click("#mic");
    assert.deepEqual(await buttons(page), BUSY);
    await page.click("#stop");
    assert.deepEqual(await buttons(page), IDLE);
    await page.evaluate(() => window.pending[0]());
    await page.waitForFunction(() =>
      window.late[0].getTracks().every((track) => track.readyState === "ended"),
    );
    assert.deepEqual(await eventNames(page), ["ready", "stopped"]);
    assert.deepEqual(await buttons(page), IDLE);
  } finally {
    await page.close();
  }
});

test("a refused request is logged with the platform's error, then stopped", async () => {
  const refuse = () => {
    navigator.mediaDevices.getUserMedia = () =>
      Promise.reject(new DOMException("Permission denied", "NotAllowedError"));
  };
  const page = await openCheck(browser.context, { init: refuse });
  try {
    await page.click("#mic");
    await waitForEvent(page, "stopped");
    const { events } = await report(page);
    assert.deepEqual(
      events.map(({ event, name, message }) => ({ event, name, message })),
      [
        { event: "ready", name: undefined, message: undefined },
        { event: "error", name: "NotAllowedError", message: "Permission denied" },
        { event: "stopped", name: undefined, message: undefined },
      ],
    );
    assert.deepEqual(await buttons(page), IDLE);
  } finally {
    await page.close();
  }
});

test("the report downloads as tavrel-media-check.json, also before any capture", async () => {
  const page = await openCheck(browser.context);
  try {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
    assert.equal(download.suggestedFilename(), "tavrel-media-check.json");
    const saved = JSON.parse(await readFile(await download.path(), "utf8"));
    assert.deepEqual(saved, await report(page));
    assert.deepEqual(Object.keys(saved), [
      "userAgent",
      "origin",
      "secureContext",
      "getUserMedia",
      "getDisplayMedia",
      "mediaRecorder",
      "events",
    ]);
    assert.equal(saved.origin, server.origin);
    assert.equal(saved.events[0].event, "ready");
  } finally {
    await page.close();
  }
});

test("a capture left running stops itself at the first heartbeat past two minutes", async () => {
  const own = await launchBrowser({ args: FAKE_MEDIA });
  try {
    await own.context.clock.install();
    const page = await openCheck(own.context);
    await page.click("#mic");
    await waitForEvent(page, "started");
    await page.clock.runFor(125_000);
    await waitForEvent(page, "stopped");
    const { events } = await report(page);
    const beats = events.filter((entry) => entry.event === "heartbeat");
    assert.equal(beats.length, 24);
    assert.equal(beats.at(-1).elapsedSeconds, 120);
    assert.deepEqual(beats[0].tracks, [{ kind: "audio", state: "live", muted: false }]);
    const names = events.map((entry) => entry.event).filter((name) => name !== "audio-chunk");
    assert.deepEqual(names.slice(-2), ["heartbeat", "stopped"]);
  } finally {
    await own.close();
  }
});
