// The drawing overlay: pointer input becomes shapes, laser trails, erasures and zoom regions on
// one full-window canvas. The toolbox owns the tool state and steers this page over the
// annotation channel; this page owns the drawing and reports its undo state back.
import { DEFAULT_STYLE, TYPE, message, openChannel } from "./channel.js";
import * as A from "./engine.js";
import { paintScene, sizeCanvas } from "./renderer.js";
import { FRAME_BUDGET_MS } from "./repaint-job.js";
import { textEntryAction } from "./text-entry-keys.js";

const canvas = document.getElementById("board");
const ctx = canvas.getContext("2d");
const channel = openChannel();

const board = A.createBoard();
let style = DEFAULT_STYLE;
let draft = null;
let trail = [];
let zoomFrame = null;
let W = 1;
let H = 1;
let dpr = 1;
let animating = false;
let repaintQueued = false;

function size() {
  W = window.innerWidth;
  H = window.innerHeight;
  dpr = window.devicePixelRatio || 1;
  sizeCanvas(canvas, W, H, dpr);
}

// A repaint of every committed shape from scratch, as after a resize, moves on once a frame
// within a budget; other paints show its progress and spend nothing on it.
function paint(budget = 0) {
  const complete = paintScene(ctx, {
    W,
    H,
    dpr,
    shapes: board.shapes,
    draft,
    zoomFrame,
    trail,
    style,
    now: performance.now(),
    budget,
  });
  if (!complete && !repaintQueued) {
    repaintQueued = true;
    requestAnimationFrame(() => {
      repaintQueued = false;
      paint(FRAME_BUDGET_MS);
    });
  }
}

function postHistory() {
  channel.postMessage(message.history(board.past.length > 0, board.future.length > 0));
}

function pointOf(event) {
  return { x: event.clientX / H, y: event.clientY / H };
}

// Laser: each step drops the points that have faded out, repaints, and asks for another frame
// only while points remain, so nothing runs once the trail is gone.
function addLaserPoint(point) {
  trail.push({ x: point.x, y: point.y, t: performance.now() });
  if (!animating) {
    animating = true;
    laserStep();
  }
}

function laserStep() {
  trail = A.laserPrune(trail, performance.now(), A.LASER_TTL);
  paint();
  if (trail.length > 0) requestAnimationFrame(laserStep);
  else animating = false;
}

function erase(point) {
  const removed = A.erase(board, point, A.ERASER);
  if (removed) postHistory();
  return removed;
}

function startTextEntry(point) {
  const input = document.createElement("input");
  input.type = "text";
  input.className = "text-entry";
  const fontSize = A.TEXT_SIZE * H;
  Object.assign(input.style, {
    left: `${point.x * H}px`,
    top: `${(point.y - A.TEXT_SIZE) * H}px`,
    color: style.color,
    fontSize: `${fontSize}px`,
    height: `${fontSize * 1.2}px`,
  });
  let finished = false;
  const finish = (confirmed) => {
    if (finished) return;
    finished = true;
    input.remove();
    const text = input.value.trim();
    if (confirmed && text) {
      const shape = A.startShape({ ...style, tool: "text" }, point);
      A.commit(board, Object.assign(shape, { size: A.TEXT_SIZE, text }));
    }
    paint();
    postHistory();
  };
  // Keys typed here belong to the text alone: they are never shortcuts nor forwarded.
  input.addEventListener("keydown", (event) => {
    event.stopPropagation();
    const action = textEntryAction(event);
    if (action) finish(action === "confirm");
  });
  input.addEventListener("blur", () => finish(true));
  document.body.append(input);
  input.focus();
}

canvas.addEventListener("pointerdown", (event) => {
  if (event.button !== 0) return;
  event.preventDefault();
  canvas.setPointerCapture(event.pointerId);
  const point = pointOf(event);
  switch (style.tool) {
    case "text":
      startTextEntry(point);
      return;
    case "eraser":
      erase(point);
      break;
    case "laser":
      addLaserPoint(point);
      break;
    default:
      draft = A.startShape(style, point);
  }
  paint();
});

canvas.addEventListener("pointermove", (event) => {
  // A move with no button held belongs to no gesture: a release this page never saw must not
  // leave a stroke following the pointer.
  if (event.buttons === 0) return;
  if (draft) {
    const samples = event.getCoalescedEvents?.() ?? [];
    for (const sample of samples.length > 0 ? samples : [event]) {
      A.extendShape(draft, pointOf(sample));
    }
    paint();
    return;
  }
  if (style.tool === "eraser") {
    if (erase(pointOf(event))) paint();
  } else if (style.tool === "laser") {
    addLaserPoint(pointOf(event));
  }
});

canvas.addEventListener("pointerup", () => {
  if (!draft) return;
  const shape = draft;
  draft = null;
  if (shape.tool === "zoom") {
    const rect = A.zoomRect(shape.points[0], shape.points[1], W / H);
    if (rect) {
      zoomFrame = rect;
      channel.postMessage(message.zoom(rect));
    }
  } else if (A.meaningful(shape)) {
    A.commit(board, shape);
    postHistory();
  }
  paint();
});

// A gesture the platform takes away (a touch turned into a system gesture, or the capture lost
// before the release arrived) leaves no shape. After a release the draft is already gone.
function cancelGesture() {
  if (!draft) return;
  draft = null;
  paint();
}
canvas.addEventListener("pointercancel", cancelGesture);
canvas.addEventListener("lostpointercapture", cancelGesture);

window.addEventListener("keydown", (event) => {
  const command = event.ctrlKey || event.metaKey;
  const letter = event.key.toLowerCase();
  if (command && (letter === "z" || letter === "y")) {
    event.preventDefault();
    if (letter === "z" && !event.shiftKey) A.undo(board);
    else A.redo(board);
    postHistory();
    paint();
  } else if (event.key === "Escape") {
    channel.postMessage(message.drawing(false));
  } else if (!command && !event.altKey) {
    channel.postMessage(message.key(event.code));
  }
});

channel.addEventListener("message", ({ data }) => {
  switch (data?.t) {
    case TYPE.style:
      style = { tool: data.tool, color: data.color, width: data.width };
      break;
    case TYPE.undo:
      A.undo(board);
      postHistory();
      break;
    case TYPE.redo:
      A.redo(board);
      postHistory();
      break;
    case TYPE.clear:
      A.clear(board);
      postHistory();
      break;
    case TYPE.zoomClear:
      zoomFrame = null;
      break;
  }
  paint();
});

function resized() {
  size();
  paint();
}

// Moving to a display of another pixel density changes the ratio without resizing the window,
// so the ratio is watched on its own: a query for the current one stops matching. The query is
// held here so that it lives as long as it is watched.
let pixelRatioQuery = null;

function watchPixelRatio() {
  pixelRatioQuery = matchMedia(`(resolution: ${dpr}dppx)`);
  pixelRatioQuery.addEventListener(
    "change",
    () => {
      resized();
      watchPixelRatio();
    },
    { once: true },
  );
}

window.addEventListener("resize", resized);

size();
paint();
watchPixelRatio();
postHistory();
