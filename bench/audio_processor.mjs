// The recorder's audio callback: one block of 4096 samples at 48 kHz through the processor's
// callback (stall check, resampling to 16 kHz, 16-bit conversion, queue, 960-sample frames), with
// the socket open. Prints the mean time per callback beside the goal, and what the callback
// allocates beyond the resampled block, its 16-bit copy and the outgoing frames.
//
// Allocation is measured with the garbage collector held off: after a forced collection the
// callback runs a few hundred times in a young generation large enough that no collection
// happens, and the growth of the JavaScript heap and of the typed-array stores is divided by the
// number of callbacks. The same is done for a loop that only allocates what the callback is
// allowed to (the two blocks and the frames it sent); the difference is the extra allocation.
//
// Run from the repository root: node --expose-gc --max-semi-space-size=64 bench/audio_processor.mjs
// (`make bench` does). The TypeScript modules are compiled with the web client's TypeScript.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const GOAL_MS = 0.1;
const RATE = 48_000;
const BLOCK = 4096;
const WARMUP = 3_000;
const TIMED = 20_000;
const ALLOCATION_RUNS = 400;

const web = fileURLToPath(new URL("../web/", import.meta.url));
if (typeof globalThis.gc !== "function") {
  console.error("run with --expose-gc (see the comment at the top of this file)");
  process.exit(2);
}

const { AudioPath } = await import(transpiled("meetings/audio/audioPath.ts"));

/**
 * Compiles a module of the web client and its relative imports to plain JavaScript in a
 * temporary folder, the way a bundle would run it, and answers the address of the first.
 */
function transpiled(entry) {
  const ts = createRequire(`${web}package.json`)("typescript");
  const out = mkdtempSync(join(tmpdir(), "tavrel-audio-bench-"));
  process.on("exit", () => rmSync(out, { recursive: true, force: true }));
  const pending = [entry];
  const done = new Set();
  while (pending.length > 0) {
    const file = pending.pop();
    if (done.has(file)) continue;
    done.add(file);
    const { outputText } = ts.transpileModule(readFileSync(join(web, file), "utf8"), {
      compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 },
    });
    const code = outputText.replace(/from "(\.[^"]+)"/g, (_, specifier) => {
      pending.push(join(dirname(file), `${specifier}.ts`));
      return `from "${specifier}.mjs"`;
    });
    if (/from "@\//.test(code))
      throw new Error(`${file} imports outside its folder; extend the loader`);
    mkdirSync(join(out, dirname(file)), { recursive: true });
    writeFileSync(join(out, file.replace(/\.ts$/, ".mjs")), code);
  }
  return pathToFileURL(join(out, entry.replace(/\.ts$/, ".mjs"))).href;
}

// Just enough of a context for the path to build its processor on.
const node = () => ({ connect: (to) => to, disconnect() {} });
let processor = null;
const context = {
  sampleRate: RATE,
  destination: node(),
  createMediaStreamSource: node,
  createScriptProcessor: () => (processor = { ...node(), onaudioprocess: null }),
};
const capture = { mode: "input_only", stream: {}, audioContext: context };

let framesSent = 0;
let bytesSent = 0;
const path = new AudioPath({
  capture,
  gate: {
    paused: () => false,
    socketOpen: () => true,
    providerReconnecting: () => false,
    microphoneUnavailable: () => false,
  },
  send: (data) => {
    framesSent += 1;
    bytesSent += data.byteLength;
  },
});
path.start();

// Distinct blocks of speech-like audio, so that the stall check never holds them back.
const blocks = Array.from({ length: 64 }, (_, b) =>
  Float32Array.from(
    { length: BLOCK },
    (_, i) => 0.3 * Math.sin((i + b * BLOCK) / 9) + 0.05 * Math.sin(i * b),
  ),
);
const output = new Float32Array(BLOCK);
const events = blocks.map((block) => ({
  inputBuffer: { sampleRate: RATE, getChannelData: () => block },
  outputBuffer: { sampleRate: RATE, getChannelData: () => output },
}));
const callback = (n) => processor.onaudioprocess(events[n % events.length]);

for (let n = 0; n < WARMUP; n += 1) callback(n);

const started = process.hrtime.bigint();
for (let n = 0; n < TIMED; n += 1) callback(n);
const meanMs = Number(process.hrtime.bigint() - started) / 1e6 / TIMED;

/** Collects garbage and lets V8 finish releasing typed-array stores, which it does lazily. */
async function settle() {
  for (let i = 0; i < 3; i += 1) {
    globalThis.gc();
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

/** Heap and typed-array store growth per run of `step`, with no collection in between. */
async function allocationPerRun(step) {
  await settle();
  const before = process.memoryUsage();
  for (let n = 0; n < ALLOCATION_RUNS; n += 1) step(n);
  const after = process.memoryUsage();
  return {
    heap: (after.heapUsed - before.heapUsed) / ALLOCATION_RUNS,
    stores: (after.arrayBuffers - before.arrayBuffers) / ALLOCATION_RUNS,
  };
}

const framesBefore = framesSent;
const measured = await allocationPerRun((n) => callback(n));
const framesInRun = framesSent - framesBefore;
const framesPerCallback = framesInRun / ALLOCATION_RUNS;
// What the callback may allocate: the resampled block, its 16-bit copy and the frames it sent,
// spread over the runs as they were. The sink keeps the optimiser from dropping the arrays.
let sink = null;
const allowed = await allocationPerRun((n) => {
  const resampled = new Float32Array(Math.floor(BLOCK / (RATE / 16_000)));
  sink = new Int16Array(resampled.length);
  const frames =
    Math.floor(((n + 1) * framesInRun) / ALLOCATION_RUNS) -
    Math.floor((n * framesInRun) / ALLOCATION_RUNS);
  for (let f = 0; f < frames; f += 1) sink = new Int16Array(path.frameSamples);
  sink = resampled;
});
if (sink === null) throw new Error("the allowed allocations did not run");

const extraHeap = Math.max(0, measured.heap - allowed.heap);
const extraStores = Math.max(0, measured.stores - allowed.stores);
console.log("audio processor callback, 4096 samples at 48 kHz → 960-sample frames of 16 kHz PCM");
console.log(
  `  mean per callback  ${(meanMs * 1000).toFixed(1)} µs  (goal ≤ ${GOAL_MS} ms: ${meanMs <= GOAL_MS ? "met" : "missed"})`,
);
console.log(
  `  frames per callback ${framesPerCallback.toFixed(3)} (${bytesSent / framesSent} bytes each)`,
);
console.log(
  `  allocated per callback: heap ${measured.heap.toFixed(0)} B, typed-array stores ${measured.stores.toFixed(0)} B; ` +
    `allowed (blocks + frames): heap ${allowed.heap.toFixed(0)} B, stores ${allowed.stores.toFixed(0)} B`,
);
console.log(
  `  beyond the frames: heap ${extraHeap.toFixed(0)} B, stores ${extraStores.toFixed(0)} B per callback (goal: none)`,
);
