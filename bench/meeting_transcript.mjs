// A finished meeting of 5,000 final segments on the meeting page, in headless Chromium against the
// local service: the time from opening the page to its first transcript rows, then the frame
// times while the reader scrolls steadily through the whole transcript as its pages load
// (requestAnimationFrame intervals: p50, p95, worst, and the frames dropped against 60 Hz).
// Run: node bench/meeting_transcript.mjs BUILD   (e.g. build; needs tests/e2e/node_modules)
import { resolve } from "node:path";
import { useBuild } from "./build_under_test.mjs";

const build = resolve(process.argv[2] ?? "build");
const SEGMENTS = 5_000;
const FRAME_MS = 1000 / 60;
const SCROLL_PX_PER_FRAME = 300;

useBuild(build);
const { signInPage, startServiceHarness } = await import("../tests/e2e/lib/harness.js");
const { finishedMeeting } = await import("../tests/e2e/lib/transcript.js");

// Notes, in the page, when the first transcript row shows (milliseconds since navigation).
function watchFirstRow() {
  new MutationObserver((_, observer) => {
    if (document.querySelector('ol[aria-label="Transcript"] > li') === null) return;
    window.firstRowAt = performance.now();
    observer.disconnect();
  }).observe(document, { childList: true, subtree: true });
}

// Scrolls the transcript down a fixed step every frame until all `total` rows are loaded and
// the end is reached; resolves to the frame intervals and the rows loaded.
function scrollThrough({ total, step }) {
  const list = document.querySelector('ol[aria-label="Transcript"]');
  const box = list.parentElement;
  const frames = [];
  return new Promise((done) => {
    let last = performance.now();
    const deadline = last + 180_000;
    const tick = (now) => {
      frames.push(now - last);
      last = now;
      box.scrollTop += step;
      const rows = list.childElementCount;
      const atEnd = box.scrollTop + box.clientHeight >= box.scrollHeight - 1;
      if ((rows >= total && atEnd) || now > deadline) done({ frames, rows });
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

const percentile = (sorted, p) =>
  sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];

const harness = await startServiceHarness();
const { service, server, browser } = harness;
let result;
try {
  const user = await service.newUser("bench-review@example.com", "Bench", "bench-password");
  const { meeting } = await finishedMeeting(service, user, SEGMENTS);
  await browser.context.addInitScript(watchFirstRow);
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  await signInPage(page, server.origin, user);
  let pages = 0;
  page.on("request", (request) => {
    if (request.url().includes("/transcript-segments/page")) pages += 1;
  });
  await page.goto(`${server.origin}/recordings/detail?id=${meeting.id}`);
  await page.waitForFunction(() => window.firstRowAt !== undefined, null, { timeout: 60_000 });
  const firstRowMs = await page.evaluate(() => window.firstRowAt);
  const scrolled = await page.evaluate(scrollThrough, {
    total: SEGMENTS,
    step: SCROLL_PX_PER_FRAME,
  });
  result = { firstRowMs, pages, ...scrolled };
} finally {
  await harness.stop();
}

// The first interval runs from the scroll's start to its first frame: not a frame time.
const frames = result.frames.slice(1).sort((a, b) => a - b);
const dropped = result.frames
  .slice(1)
  .reduce((sum, interval) => sum + Math.max(0, Math.round(interval / FRAME_MS) - 1), 0);
console.log(
  `finished meeting of ${SEGMENTS} final segments on the meeting page, headless Chromium`,
);
console.log(`  first transcript rows ${Math.round(result.firstRowMs)} ms after opening the page`);
console.log(
  `  scrolling through it: ${result.rows} rows in ${result.pages} further page requests, ` +
    `${frames.length} frames`,
);
console.log(
  `  frame time p50 ${percentile(frames, 0.5).toFixed(1)} ms, p95 ${percentile(frames, 0.95).toFixed(1)} ms, ` +
    `worst ${frames.at(-1).toFixed(1)} ms; ${dropped} frames dropped ` +
    `(baseline ${FRAME_MS.toFixed(1)} ms a frame at 60 Hz)`,
);
if (result.rows < SEGMENTS) console.log(`  stopped after 180 s with ${result.rows} rows loaded`);
