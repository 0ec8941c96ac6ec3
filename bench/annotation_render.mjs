// One full overlay repaint with 1,000 and 5,000 committed pen strokes of 50 points on a
// 1920×1080 canvas, in Debian's headless Chromium (software rendering, as on this machine),
// after each kind of change the board makes. Then the repaint from scratch a resize calls for:
// painted in one go, and spread over animation frames as the overlay paints it, where what
// counts is the longest frame (target ≤ 100 ms) and when the picture is complete. Every picture
// is also compared, pixel for pixel, with the same list painted onto a fresh canvas, so a fast
// repaint that paints wrong fails.
// Run: node bench/annotation_render.mjs   (needs tests/e2e/node_modules: npm ci in tests/e2e)
import { createRequire } from "node:module";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { penStrokes } from "./annotation_strokes.mjs";

const { chromium } = createRequire(new URL("../tests/e2e/package.json", import.meta.url))(
  "playwright-core",
);
const asset = (name) => fileURLToPath(new URL(`../assets/annotation/${name}`, import.meta.url));
const TARGET_MS = 16.7;
const FROM_SCRATCH_TARGET_MS = 100;
const RUNS = 7;
const RESIZE_RUNS = 3;
const ORIGIN = "http://annotation.bench";

const profile = await mkdtemp(join(tmpdir(), "tavrel-bench-"));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: "/usr/bin/chromium",
  headless: true,
  viewport: { width: 1920, height: 1080 },
  args: [
    "--no-sandbox",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ],
});
let wrong = 0;
try {
  // The engine and renderer are modules that import each other: a made-up origin serves them.
  await context.route(`${ORIGIN}/**`, (route) => {
    const name = new URL(route.request().url()).pathname.slice(1);
    if (name === "") {
      return route.fulfill({
        contentType: "text/html",
        body: '<canvas id="board" style="position:fixed;inset:0;width:100%;height:100%"></canvas>',
      });
    }
    return route.fulfill({ contentType: "text/javascript", path: asset(name) });
  });
  const page = await context.newPage();
  await page.goto(`${ORIGIN}/`);
  for (const count of [1_000, 5_000]) {
    const strokes = penStrokes(count);
    const result = await page.evaluate(
      async ({ strokes, runs, resizeRuns }) => {
        const A = await import("/engine.js");
        const R = await import("/renderer.js");
        const { FRAME_BUDGET_MS } = await import("/repaint-job.js");
        const canvas = document.getElementById("board");
        const ctx = canvas.getContext("2d");
        const W = window.innerWidth;
        const H = window.innerHeight;
        R.sizeCanvas(canvas, W, H, 1);
        const board = A.createBoard();
        for (const stroke of strokes) A.commit(board, { ...stroke, points: [...stroke.points] });
        const scene = (shapes) => ({
          W,
          H,
          dpr: 1,
          shapes,
          draft: null,
          zoomFrame: null,
          trail: [],
          style: strokes[0],
          now: 0,
        });
        const times = {};
        const mismatches = [];
        // Reading one pixel back makes the browser finish rasterising, so the time is the whole
        // paint. The first run's pictures are also checked against a fresh canvas.
        const paint = (name, run, shapes = board.shapes) => {
          const start = performance.now();
          R.paintScene(ctx, scene(shapes));
          ctx.getImageData(0, 0, 1, 1);
          (times[name] ??= []).push(performance.now() - start);
          if (run === 0 && !samePicture(shapes)) mismatches.push(name);
        };
        const samePicture = (shapes) => {
          const fresh = document.createElement("canvas");
          R.sizeCanvas(fresh, W, H, 1);
          const freshCtx = fresh.getContext("2d");
          R.paintScene(freshCtx, scene(shapes));
          const want = freshCtx.getImageData(0, 0, fresh.width, fresh.height).data;
          const got = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
          return got.every((value, i) => value === want[i]);
        };
        // Eraser presses spread over the board, each on a spot where a stroke passes.
        const presses = strokes.map((stroke) => stroke.points[25]);
        const erase = () => {
          while (!A.erase(board, presses.pop(), A.ERASER));
        };
        paint("first paint", -1);
        for (let run = 0; run < runs; run++) {
          // new shape objects: nothing of the earlier list can be reused, as after a resize
          paint(
            "whole list new",
            run,
            strokes.map((stroke) => ({ ...stroke })),
          );
          paint("back to the board", -1);
          paint("pointer move", run);
          A.commit(board, { ...strokes[run], points: [...strokes[run].points] });
          paint("new stroke", run);
          A.undo(board);
          paint("undo of the last stroke", run);
          erase();
          paint("eraser hit", run);
          erase();
          paint("eraser hit", run);
          A.undo(board);
          paint("undo of an eraser hit, picture kept", run);
          A.undo(board);
          paint("undo of an eraser hit, repainted", run);
          A.clear(board);
          paint("clear", run);
          A.undo(board);
          paint("undo of a clear", run);
        }
        delete times["first paint"];
        delete times["back to the board"];
        // A resize: the picture of a view half the size is on screen, then the full view asks
        // for every stroke again.
        const resize = () => {
          R.sizeCanvas(canvas, W / 2, H / 2, 1);
          R.paintScene(ctx, { ...scene(board.shapes), W: W / 2, H: H / 2 });
          R.sizeCanvas(canvas, W, H, 1);
        };
        const fromScratch = { "in one go": [], "longest frame": [], "complete after": [] };
        const frameCounts = [];
        for (let run = 0; run < resizeRuns; run++) {
          resize();
          let start = performance.now();
          R.paintScene(ctx, scene(board.shapes));
          ctx.getImageData(0, 0, 1, 1);
          fromScratch["in one go"].push(performance.now() - start);
          resize();
          const frames = [];
          start = performance.now();
          for (let complete = false; !complete;) {
            await new Promise(requestAnimationFrame);
            const frameStart = performance.now();
            complete = R.paintScene(ctx, { ...scene(board.shapes), budget: FRAME_BUDGET_MS });
            ctx.getImageData(0, 0, 1, 1);
            frames.push(performance.now() - frameStart);
          }
          fromScratch["complete after"].push(performance.now() - start);
          fromScratch["longest frame"].push(Math.max(...frames));
          frameCounts.push(frames.length);
          if (run === 0 && !samePicture(board.shapes)) mismatches.push("resize, in frames");
        }
        const median = (list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
        const medians = (record) =>
          Object.fromEntries(Object.entries(record).map(([k, v]) => [k, median(v)]));
        return {
          medians: medians(times),
          fromScratch: medians(fromScratch),
          frames: median(frameCounts),
          mismatches,
        };
      },
      { strokes, runs: RUNS, resizeRuns: RESIZE_RUNS },
    );
    const label = `overlay full repaint, ${count} strokes × 50 points, 1920×1080`;
    for (const [name, ms] of Object.entries(result.medians)) {
      console.log(`${label}, ${name}: median ${ms.toFixed(1)} ms (target ≤ ${TARGET_MS} ms)`);
    }
    const scratch = result.fromScratch;
    console.log(
      `${label}, resize, repaint from scratch: in one go ${scratch["in one go"].toFixed(1)} ms; ` +
        `over ${result.frames} frames: longest frame ${scratch["longest frame"].toFixed(1)} ms ` +
        `(target ≤ ${FROM_SCRATCH_TARGET_MS} ms), complete after ` +
        `${scratch["complete after"].toFixed(1)} ms (medians)`,
    );
    for (const name of result.mismatches) {
      console.log(`${label}, ${name}: WRONG PICTURE, differs from a fresh repaint`);
    }
    wrong += result.mismatches.length;
  }
} finally {
  await context.close();
  await rm(profile, { recursive: true, force: true });
}
if (wrong > 0) process.exit(1);
