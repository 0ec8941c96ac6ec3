// One full overlay repaint with 1,000 and 5,000 committed pen strokes of 50 points on a
// 1920×1080 canvas, in Debian's headless Chromium (software rendering, as on this machine).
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
const RUNS = 7;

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
try {
  const page = await context.newPage();
  await page.setContent(
    '<canvas id="board" style="position:fixed;inset:0;width:100%;height:100%"></canvas>',
  );
  await page.addScriptTag({ path: asset("engine.js") });
  await page.addScriptTag({ path: asset("renderer.js") });
  for (const count of [1_000, 5_000]) {
    const strokes = penStrokes(count);
    // Reading one pixel back makes the browser finish rasterising, so the time is the whole paint.
    // "pointer move": the list is unchanged, as while drawing; "undo of the last stroke": the list
    // from before the last commit comes back; "list changed": a list with nothing in common with
    // the last one (as after an erase), so every stroke is rasterised again.
    const result = await page.evaluate(
      ({ strokes, runs }) => {
        const canvas = document.getElementById("board");
        const ctx = canvas.getContext("2d");
        const W = window.innerWidth;
        const H = window.innerHeight;
        TavrelAnnotationRenderer.sizeCanvas(canvas, W, H, 1);
        const scene = {
          W,
          H,
          dpr: 1,
          shapes: strokes,
          draft: null,
          zoomFrame: null,
          trail: [],
          style: strokes[0],
          now: 0,
        };
        const paint = () => {
          const start = performance.now();
          TavrelAnnotationRenderer.paintScene(ctx, scene);
          ctx.getImageData(0, 0, 1, 1);
          return performance.now() - start;
        };
        const median = (times) => times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
        const changed = [];
        const unchanged = [];
        const undone = [];
        for (let run = 0; run < runs; run++) {
          // new shape objects: nothing of the earlier list can be reused
          scene.shapes = strokes.map((stroke) => ({ ...stroke }));
          changed.push(paint());
          unchanged.push(paint());
          const before = scene.shapes;
          scene.shapes = [...before, strokes[0]];
          paint();
          scene.shapes = before;
          undone.push(paint());
        }
        return { changed: median(changed), unchanged: median(unchanged), undone: median(undone) };
      },
      { strokes, runs: RUNS },
    );
    const label = `overlay full repaint, ${count} strokes × 50 points, 1920×1080`;
    const figures = {
      "pointer move": result.unchanged,
      "undo of the last stroke": result.undone,
      "list changed": result.changed,
    };
    for (const [name, ms] of Object.entries(figures)) {
      console.log(`${label}, ${name}: median ${ms.toFixed(1)} ms (target ≤ ${TARGET_MS} ms)`);
    }
  }
} finally {
  await context.close();
  await rm(profile, { recursive: true, force: true });
}
