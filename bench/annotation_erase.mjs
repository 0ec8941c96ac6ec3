// One eraser hit test against 10,000 committed pen strokes of 50 points, in Node.
// Run: node bench/annotation_erase.mjs
import { performance } from "node:perf_hooks";
import * as A from "../assets/annotation/engine.js";
import { median, penStrokes } from "./annotation_strokes.mjs";

const TARGET_MS = 2;
const RUNS = 200;

function boardOf(strokes) {
  const board = A.createBoard();
  for (const stroke of strokes) A.commit(board, stroke);
  return board;
}

const board = boardOf(penStrokes(10_000));
const committed = board.shapes;
const probes = Array.from({ length: RUNS }, (_, i) => ({
  x: ((i * 37) % 177) / 100,
  y: ((i * 53) % 100) / 100,
}));

// The first erase works out every stroke's bounds; later ones reuse them.
let start = performance.now();
A.erase(board, probes[0], A.ERASER);
const first = performance.now() - start;

const times = [];
let removed = 0;
for (const probe of probes) {
  board.shapes = committed;
  start = performance.now();
  if (A.erase(board, probe, A.ERASER)) removed++;
  times.push(performance.now() - start);
}
console.log(
  `eraser hit test, 10,000 strokes × 50 points: first ${first.toFixed(2)} ms, ` +
    `median ${median(times).toFixed(3)} ms (target ≤ ${TARGET_MS} ms); ${removed}/${RUNS} presses hit`,
);
