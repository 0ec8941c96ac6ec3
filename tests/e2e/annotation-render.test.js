// The overlay's renderer in headless Chromium: however a board got to its list of shapes, the
// picture it keeps and updates piece by piece equals the same list painted from scratch. The
// changes are random from fixed seeds, so a failure names its seed and repeats.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

let server;
let browser;

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const SEEDS = [1, 2];
const PIXEL_RATIOS = [1, 1.5, 2];
const STEPS = 80;

// Runs in the page: applies random board changes and compares, after each, the kept picture
// with a fresh canvas painted from the same list. Resolves to the first difference, or null.
async function replayRandomChanges({ seed, ratio, steps }) {
  const A = await import("/desktop-annotation/engine.js");
  const R = await import("/desktop-annotation/renderer.js");
  let state = seed;
  const random = () => {
    state = (state * 1664525 + 1013904223) % 4294967296;
    return state / 4294967296;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];
  const W = 320;
  const H = 180;
  const aspect = W / H;
  // A little beyond the edges too, where only part of a shape is painted.
  const point = () => ({ x: random() * (aspect + 0.2) - 0.1, y: random() * 1.2 - 0.1 });
  const near = (p) => ({ x: p.x + (random() - 0.5) * 0.3, y: p.y + (random() - 0.5) * 0.3 });
  const style = (tool) => ({
    tool,
    color: pick(["#ff3b30", "#ffcc00", "#34c759", "#0a84ff", "#ffffff"]),
    width: pick([0.003, 0.006, 0.012]),
  });
  const newShape = () => {
    const tool = pick(["pen", "highlighter", "line", "arrow", "rect", "ellipse", "text"]);
    const start = point();
    const shape = A.startShape(style(tool), start);
    if (tool === "text") {
      return Object.assign(shape, { size: A.TEXT_SIZE, text: pick(["Hi", "Tavrel 1.0", "直線"]) });
    }
    const samples = tool === "pen" || tool === "highlighter" ? 1 + Math.floor(random() * 12) : 1;
    let last = start;
    for (let i = 0; i < samples; i++) A.extendShape(shape, (last = near(last)));
    return shape;
  };
  // A point on a shape's outline, so that most erasures remove something.
  const onShape = (shape) => {
    const [a, b] = shape.points;
    return shape.tool === "ellipse" ? { x: a.x, y: (a.y + b.y) / 2 } : pick(shape.points);
  };
  const changes = {
    commit: () => A.commit(board, newShape()),
    erase: () => {
      const target = board.shapes.length > 0 ? onShape(pick(board.shapes)) : point();
      A.erase(board, target, A.ERASER);
    },
    undo: () => A.undo(board),
    redo: () => A.redo(board),
    clear: () => A.clear(board),
  };
  // Commits weigh most, so that the board keeps a few dozen shapes to change.
  const weighted = [...Array(5).fill("commit"), "erase", "erase", "undo", "undo", "redo", "clear"];

  const scene = () => ({
    W,
    H,
    dpr: ratio,
    shapes: board.shapes,
    draft: null,
    zoomFrame: null,
    trail: [],
    style: style("pen"),
    now: 0,
  });
  const canvasOf = () => {
    const canvas = document.createElement("canvas");
    R.sizeCanvas(canvas, W, H, ratio);
    return canvas;
  };
  const pixels = (ctx) => ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height).data;

  const board = A.createBoard();
  const kept = canvasOf().getContext("2d", { willReadFrequently: true });
  const done = [];
  for (let step = 0; step < steps; step++) {
    const name = pick(weighted);
    changes[name]();
    done.push(`${name}→${board.shapes.length}`);
    R.paintScene(kept, scene());
    const fresh = canvasOf().getContext("2d", { willReadFrequently: true });
    R.paintScene(fresh, scene());
    const got = pixels(kept);
    const want = pixels(fresh);
    let differing = 0;
    for (let i = 0; i < got.length; i++) if (got[i] !== want[i]) differing++;
    if (differing > 0) return { step, differing, changes: done.join(" ") };
  }
  return null;
}

test("the kept picture equals a fresh paint after random changes of every kind", async () => {
  const page = await browser.context.newPage();
  try {
    await page.goto(`${server.origin}/desktop-annotation/check.html`);
    for (const seed of SEEDS) {
      for (const ratio of PIXEL_RATIOS) {
        const difference = await page.evaluate(replayRandomChanges, { seed, ratio, steps: STEPS });
        assert.equal(difference, null, `seed ${seed}, pixel ratio ${ratio}`);
      }
    }
  } finally {
    await page.close();
  }
});

// Runs in the page: paints a board at one view, changes the view so that every shape is painted
// again in small slices (a budget of nothing leaves each call one small batch), interrupts that
// repaint once, then goes on until it completes. Resolves to what the slices showed and how the
// final picture differs from a fresh paint of the same list.
async function interruptedRepaint({ ratio, interruption }) {
  const A = await import("/desktop-annotation/engine.js");
  const R = await import("/desktop-annotation/renderer.js");
  let state = 7;
  const random = () => {
    state = (state * 1664525 + 1013904223) % 4294967296;
    return state / 4294967296;
  };
  // Strokes of every kind that overlap often, highlighters among them for their alpha.
  const tools = ["pen", "highlighter", "line", "arrow", "rect", "ellipse", "pen"];
  const newShape = (i) => {
    const tool = tools[i % tools.length];
    const shape = A.startShape(
      { tool, color: ["#ff3b30", "#34c759", "#0a84ff"][i % 3], width: 0.012 },
      { x: random() * 1.7, y: random() },
    );
    const samples = tool === "pen" || tool === "highlighter" ? 30 : 1;
    for (let k = 0; k < samples; k++) A.extendShape(shape, { x: random() * 1.7, y: random() });
    return shape;
  };
  const board = A.createBoard();
  for (let i = 0; i < 80; i++) A.commit(board, newShape(i));
  const views = { first: [320, 180], second: [400, 225], third: [256, 144] };
  const canvas = document.createElement("canvas");
  const ctx = canvas.getContext("2d", { willReadFrequently: true });
  let view = views.first;
  const show = (next) => {
    view = next;
    R.sizeCanvas(canvas, view[0], view[1], ratio);
  };
  const scene = (budget) => ({
    W: view[0],
    H: view[1],
    dpr: ratio,
    shapes: board.shapes,
    draft: null,
    zoomFrame: null,
    trail: [],
    style: { tool: "pen", color: "#ff3b30", width: 0.006 },
    now: 0,
    budget,
  });
  const pixels = (context) =>
    context.getImageData(0, 0, context.canvas.width, context.canvas.height).data;
  const interrupt = {
    nothing: () => {},
    "a new stroke": () => A.commit(board, newShape(80)),
    "undo of the last stroke, not painted yet": () => A.undo(board),
    "an eraser hit on a painted stroke": () => {
      const target = board.shapes[0].points[0];
      if (!A.erase(board, target, A.ERASER)) throw new Error("the eraser missed");
    },
    "a second resize": () => show(views.third),
    "a resize back to the first view": () => show(views.first),
  }[interruption];

  show(views.first);
  R.paintScene(ctx, scene());
  show(views.second);
  const pendingAtFirst = !R.paintScene(ctx, scene(0));
  const shownWhilePending = pixels(ctx).some((value, i) => i % 4 === 3 && value > 0);
  interrupt();
  let calls = 1;
  while (!R.paintScene(ctx, scene(0))) if (++calls > 1000) break;

  const fresh = document.createElement("canvas");
  R.sizeCanvas(fresh, view[0], view[1], ratio);
  const freshCtx = fresh.getContext("2d", { willReadFrequently: true });
  R.paintScene(freshCtx, scene());
  const got = pixels(ctx);
  const want = pixels(freshCtx);
  let differing = 0;
  for (let i = 0; i < got.length; i++) if (got[i] !== want[i]) differing++;
  return { pendingAtFirst, shownWhilePending, calls, differing };
}

test("a repaint spread over calls ends with the fresh picture, whatever interrupts it", async () => {
  const page = await browser.context.newPage();
  try {
    await page.goto(`${server.origin}/desktop-annotation/check.html`);
    const interruptions = [
      "nothing",
      "a new stroke",
      "undo of the last stroke, not painted yet",
      "an eraser hit on a painted stroke",
      "a second resize",
      "a resize back to the first view",
    ];
    for (const ratio of [1, 2]) {
      for (const interruption of interruptions) {
        const result = await page.evaluate(interruptedRepaint, { ratio, interruption });
        const name = `${interruption}, pixel ratio ${ratio}`;
        assert.ok(result.pendingAtFirst, `${name}: the first slice already completed`);
        assert.ok(result.shownWhilePending, `${name}: nothing shown while repainting`);
        assert.ok(result.calls <= 1000, `${name}: the repaint never completed`);
        assert.equal(result.differing, 0, name);
      }
    }
  } finally {
    await page.close();
  }
});
