// End of an utterance → its final row on the meeting page, in headless Chromium against the local
// service, with the service's speech fixture as the microphone. The clock starts when the audio
// frame that carries the utterance's end (the final's `end` on the meeting clock, 60 ms a frame)
// leaves the page, and stops when the page first shows the final row.
// Run: node --experimental-websocket bench/meeting_latency.mjs BUILD   (e.g. build)
import { resolve } from "node:path";
import { useBuild } from "./build_under_test.mjs";

const build = resolve(process.argv[2] ?? "build");
const RUNS = 5;
const GOAL_MS = 1500;
const FRAME_SECONDS = 0.06;

const cached = useBuild(build);
const { signInPage, startServiceHarness } = await import("../tests/e2e/lib/harness.js");
const { endMeeting, fakeMicrophoneArgs, newLiveMeeting, openStartingMeeting } =
  await import("../tests/e2e/lib/meeting.js");
const { jsonFrames, routeStreamToService } = await import("../tests/e2e/lib/stream.js");

// Notes, in the page, when each final row first shows, on the same clock as Date.now().
function watchFinalRows() {
  window.finalRowsSeen = [];
  new MutationObserver(() => {
    for (const row of document.querySelectorAll('li[data-final="true"]')) {
      if (row.dataset.seen) continue;
      row.dataset.seen = "1";
      window.finalRowsSeen.push({
        text: row.innerText,
        at: performance.timeOrigin + performance.now(),
      });
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

const harness = await startServiceHarness({ browserArgs: fakeMicrophoneArgs() });
const { service, server, browser } = harness;
const sockets = await routeStreamToService(browser.context, cached("streamOrigin"), service);
await browser.context.addInitScript(watchFinalRows);

const latencies = [];
try {
  for (let run = 0; run < RUNS; run++) {
    const user = await service.newUser(`bench${run}@example.com`, `Bench ${run}`, "bench-password");
    const { meeting } = await newLiveMeeting(service, user);
    const page = await browser.context.newPage();
    await signInPage(page, server.origin, user);
    const before = sockets.length;
    await openStartingMeeting(page, server.origin, meeting.id);
    await page.locator('li[data-final="true"]').first().waitFor({ timeout: 30_000 });
    const socket = sockets.slice(before).find((bridged) => bridged.url.includes("/ws/live/"));
    const audio = socket.sent.filter(({ data }) => typeof data !== "string");
    const final = jsonFrames(socket.received).find((frame) => frame.type === "segment");
    const spokenEnd = audio[Math.floor(final.end / FRAME_SECONDS)].at;
    const [shown] = await page.evaluate(() => window.finalRowsSeen);
    latencies.push(shown.at - spokenEnd);
    await endMeeting(page);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 20_000 });
    await page.close();
  }
} finally {
  await harness.stop();
}

latencies.sort((a, b) => a - b);
const median = latencies[Math.floor(latencies.length / 2)];
console.log(
  `end of an utterance → final row on screen, ${RUNS} meetings against the local service`,
);
console.log(`  each: ${latencies.map((ms) => `${Math.round(ms)} ms`).join(", ")}`);
console.log(
  `  median ${Math.round(median)} ms, worst ${Math.round(latencies.at(-1))} ms (goal ≤ ${GOAL_MS} ms)`,
);
