// Paints a whole overlay scene onto a Canvas 2D context: the committed shapes, the shape being
// drawn, the zoom frames and the laser trail. Every call repaints the whole surface. The
// committed shapes are rasterised into a layer kept until the list changes: lists on the board
// are immutable, so the same list always paints the same picture, and a pointer move then costs
// one image copy instead of re-stroking every shape. When the list changes, the layer is
// repainted only where the shapes added or removed reach, and the picture of the list before
// is kept, so undoing or redoing that change is a swap. A repaint from scratch, as after a
// resize, may be spread over several calls while the last picture stays on screen.
import { LASER_TTL, zoomRect } from "./engine.js";
import { advanceRepaint, retarget, startRepaint } from "./repaint-job.js";

const HIGHLIGHTER_WIDTH = 4;
const HIGHLIGHTER_ALPHA = 0.35;
const ARROW_BARB = 0.5;
const ARROW_MIN_HEAD = 12;
const LASER_COLOR = "#ff3b30";
const LASER_MIN_RADIUS = 4;
const LASER_RADIUS_FACTOR = 1.6;
const ZOOM_COLOR = "#38bdf8";
const ZOOM_LINE = 3;
const ZOOM_DASH = [10, 6];
const FONT_FAMILY = 'system-ui, "Noto Sans CJK JP", sans-serif';

/** Sizes the canvas backing store to the viewport at the device-pixel ratio. */
export function sizeCanvas(canvas, width, height, dpr) {
  canvas.width = Math.round(width * dpr);
  canvas.height = Math.round(height * dpr);
}

/**
 * Repaints the scene: { W, H, dpr, shapes, draft, zoomFrame, trail, style, now, budget }, with W
 * and H the viewport in CSS pixels and every shape in height units. When the committed shapes
 * must be painted from scratch (a new size or pixel ratio, or a list that shares little with the
 * one before), a call stops painting them once about `budget` milliseconds have passed since it
 * began (never, when absent) and shows the last complete picture, scaled to the view, meanwhile.
 * Returns true once the picture is complete; until then each further call carries it on.
 */
export function paintScene(ctx, scene) {
  const { W, H, dpr } = scene;
  const deadline = scene.budget === undefined ? Infinity : performance.now() + scene.budget;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  const complete = scene.shapes.length === 0 || paintCommitted(ctx, scene, deadline);
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.lineCap = "round";
  ctx.lineJoin = "round";
  if (scene.draft) {
    if (scene.draft.tool === "zoom") {
      const [a, b] = scene.draft.points;
      const rect = zoomRect(a, b, W / H);
      if (rect) paintZoomFrame(ctx, rect, W, H);
    } else {
      paintShape(ctx, scene.draft, H);
    }
  }
  if (scene.zoomFrame) paintZoomFrame(ctx, scene.zoomFrame, W, H);
  paintTrail(ctx, scene.trail, scene.style, scene.now, H);
  ctx.globalAlpha = 1;
  return complete;
}

// Per target context and view: the layer of the current list; a spare holding the picture of
// the list it replaced, so that undoing or redoing one change is a swap rather than a repaint,
// or else the layer a repaint from scratch is under way on; and, while one is after a change of
// view, the last complete picture of an earlier view, shown until it completes.
const caches = new WeakMap();

function paintCommitted(ctx, { shapes, W, H, dpr }, deadline) {
  const cache = viewCache(ctx, W, H, dpr);
  if (cache.spare.shapes === shapes) [cache.current, cache.spare] = [cache.spare, cache.current];
  if (cache.current.shapes === shapes) cache.repaint = null;
  else if (cache.repaint) retarget(cache.repaint, shapes);
  else cache.repaint = updateLayer(cache, shapes, H, dpr);
  if (cache.repaint && advanceRepaint(cache.repaint, deadline, painter(H, dpr))) {
    [cache.current, cache.spare] = [cache.spare, cache.current];
    cache.repaint = null;
    cache.earlier = null;
  }
  if (!cache.repaint) {
    ctx.drawImage(cache.current.canvas, 0, 0);
    return true;
  }
  const picture = pictureOf(cache);
  if (picture) {
    // Shapes are placed in height units, so a picture of another view scales by the ratio of
    // heights, from the top left corner. Shapes added since it was painted are drawn over it.
    const scale = (H * dpr) / (picture.H * picture.dpr);
    const { canvas } = picture;
    ctx.drawImage(canvas, 0, 0, canvas.width * scale, canvas.height * scale);
    if (addsAtEnd(shapes, picture.shapes)) {
      painter(H, dpr)(ctx, shapes.slice(picture.shapes.length));
    }
  }
  return false;
}

// A layer's canvas gets its pixels when first painted, which costs tens of milliseconds at this
// size, so a new view paints only on the layer its repaint needs and keeps the earlier picture
// where it is.
function viewCache(ctx, W, H, dpr) {
  const { width, height } = ctx.canvas;
  const cache = caches.get(ctx);
  const sameView =
    cache &&
    cache.W === W &&
    cache.H === H &&
    cache.dpr === dpr &&
    cache.width === width &&
    cache.height === height;
  if (sameView) return cache;
  const renewed = {
    W,
    H,
    dpr,
    width,
    height,
    current: newLayer(width, height),
    spare: newLayer(width, height),
    scratch: null,
    repaint: null,
    earlier: cache ? pictureOf(cache) : null,
  };
  caches.set(ctx, renewed);
  return renewed;
}

// The last complete picture a cache holds, with the view it was painted for; null when none.
function pictureOf(cache) {
  const { current, H, dpr } = cache;
  if (!current.shapes) return cache.earlier;
  return { canvas: current.canvas, shapes: current.shapes, H, dpr };
}

function painter(H, dpr) {
  return (ctx, shapes) => {
    startPainting(ctx, dpr);
    for (const shape of shapes) paintShape(ctx, shape, H);
  };
}

function newLayer(width, height) {
  return { canvas: newCanvas(width, height), shapes: null };
}

function newCanvas(width, height) {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

function copyLayer(from, to) {
  const toCtx = to.canvas.getContext("2d");
  toCtx.setTransform(1, 0, 0, 1, 0, 0);
  toCtx.globalAlpha = 1;
  toCtx.clearRect(0, 0, to.canvas.width, to.canvas.height);
  toCtx.drawImage(from.canvas, 0, 0);
  // Reading a pixel back makes the browser copy now. A copy left pending holds on to the
  // source's pixels, and the next paint onto the source then costs tens of milliseconds.
  toCtx.getImageData(0, 0, 1, 1);
  to.shapes = from.shapes;
}

// Brings the current layer from its list to `shapes`, keeping the picture before on the spare.
// Stroking thousands of shapes takes far longer than a frame, so only what a change can reach
// is painted again: shapes added at the end are painted on top; otherwise the pixels an added
// or removed shape covers are repainted from every shape that reaches them, in drawing order.
// Elsewhere only shapes kept by both lists, in the same order, ever painted, so the pixels
// there already match. When the change reaches more shapes than the list holds, or there is
// no picture to change, returns a repaint from scratch on the spare instead.
function updateLayer(cache, shapes, H, dpr) {
  const { current, spare } = cache;
  const earlier = current.shapes;
  if (!earlier) return startRepaint(spare, shapes);
  const added = addsAtEnd(shapes, earlier);
  const changed = added ? [] : changedShapes(earlier, shapes);
  if (!changed || changed.length >= shapes.length) return startRepaint(spare, shapes);
  copyLayer(current, spare);
  current.shapes = shapes;
  const layerCtx = current.canvas.getContext("2d");
  if (added) {
    painter(H, dpr)(layerCtx, shapes.slice(earlier.length));
  } else {
    const scratch = (cache.scratch ??= newCanvas(cache.width, cache.height));
    const view = { H, dpr, width: scratch.width, height: scratch.height };
    repaintCovered(layerCtx, scratch, shapes, changed, view);
  }
  return null;
}

// Antialiasing of a path cut by a clip differs from that of the whole path, so the shapes are
// painted whole onto a scratch surface of the same size and only the cells met by the changed
// shapes are copied back, through a clip on whole pixels that copies them exactly.
function repaintCovered(layerCtx, scratch, shapes, changed, view) {
  const scratchCtx = scratch.getContext("2d");
  const dirty = dirtyCells(
    changed.map((shape) => coverage(scratchCtx, shape, view)),
    view,
  );
  if (!dirty) return;
  const { left, top, right, bottom } = dirty.bounds;
  scratchCtx.setTransform(1, 0, 0, 1, 0, 0);
  scratchCtx.clearRect(left, top, right - left, bottom - top);
  startPainting(scratchCtx, view.dpr);
  for (const shape of shapes) {
    if (dirty.touches(coverage(scratchCtx, shape, view))) paintShape(scratchCtx, shape, view.H);
  }
  layerCtx.save();
  layerCtx.setTransform(1, 0, 0, 1, 0, 0);
  layerCtx.globalAlpha = 1;
  layerCtx.beginPath();
  for (const rect of dirty.rects) {
    layerCtx.rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
  layerCtx.clip();
  layerCtx.clearRect(left, top, right - left, bottom - top);
  layerCtx.drawImage(scratch, 0, 0);
  layerCtx.restore();
}

function startPainting(ctx, dpr) {
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.lineCap = "round";
  ctx.lineJoin = "round";
}

// Whether `list` is `earlier` with shapes added at the end.
function addsAtEnd(list, earlier) {
  if (list.length < earlier.length) return false;
  for (let i = 0; i < earlier.length; i++) if (list[i] !== earlier[i]) return false;
  return true;
}

// The shapes on only one of the two lists, or null when the shapes on both do not keep their
// order (or a list holds a shape twice), as then overlaps anywhere may paint differently.
function changedShapes(earlier, list) {
  const inEarlier = new Set(earlier);
  const inList = new Set(list);
  if (inEarlier.size !== earlier.length || inList.size !== list.length) return null;
  let next = 0;
  for (const shape of list) {
    if (!inEarlier.has(shape)) continue;
    while (!inList.has(earlier[next])) next++;
    if (earlier[next] !== shape) return null;
    next++;
  }
  return [
    ...earlier.filter((shape) => !inList.has(shape)),
    ...list.filter((shape) => !inEarlier.has(shape)),
  ];
}

// The surface is divided into square cells; a change marks every cell the coverage of an
// added or removed shape meets. Cells keep the test of each shape against the change cheap
// however many pieces the change has, and join into few rectangles to copy back.
const CELL = 16;

// The cells met by the coverages, with the rectangles they form row by row and the box
// around those; null when no cell is met.
function dirtyCells(coverages, { width, height }) {
  const columns = Math.ceil(width / CELL);
  const rows = Math.ceil(height / CELL);
  const cells = new Uint8Array(columns * rows);
  const cellRange = (piece) => ({
    left: Math.max(0, Math.floor(piece.left / CELL)),
    top: Math.max(0, Math.floor(piece.top / CELL)),
    right: Math.min(columns - 1, Math.floor((piece.right - 1) / CELL)),
    bottom: Math.min(rows - 1, Math.floor((piece.bottom - 1) / CELL)),
  });
  for (const { pieces } of coverages) {
    for (const piece of pieces) {
      const range = cellRange(piece);
      for (let row = range.top; row <= range.bottom; row++) {
        cells.fill(1, row * columns + range.left, row * columns + range.right + 1);
      }
    }
  }
  const rects = [];
  for (let row = 0; row < rows; row++) {
    for (let column = 0; column < columns; column++) {
      if (!cells[row * columns + column]) continue;
      const first = column;
      while (column + 1 < columns && cells[row * columns + column + 1]) column++;
      rects.push({
        left: first * CELL,
        top: row * CELL,
        right: Math.min(width, (column + 1) * CELL),
        bottom: Math.min(height, (row + 1) * CELL),
      });
    }
  }
  if (rects.length === 0) return null;
  const bounds = rects.reduce(unite);
  const touches = (shapeCoverage) => {
    if (!overlaps(shapeCoverage.box, bounds)) return false;
    return shapeCoverage.pieces.some((piece) => {
      const range = cellRange(piece);
      for (let row = range.top; row <= range.bottom; row++) {
        for (let column = range.left; column <= range.right; column++) {
          if (cells[row * columns + column]) return true;
        }
      }
      return false;
    });
  };
  return { rects, bounds, touches };
}

function unite(a, b) {
  return {
    left: Math.min(a.left, b.left),
    top: Math.min(a.top, b.top),
    right: Math.max(a.right, b.right),
    bottom: Math.max(a.bottom, b.bottom),
  };
}

function overlaps(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A shape's coverage: boxes in whole device pixels that together hold every pixel its
// painting may touch, with a margin for antialiasing, and the box around them all. A stroke
// is cut into pieces along its path so that the pixels it covers are told apart from the
// empty space its bounds enclose. Kept per shape, as committed shapes never change, until
// the view's height or pixel ratio changes.
const COVERAGE_MARGIN = 2;
const PIECE_SPAN = 32;
const coverages = new WeakMap();

function coverage(ctx, shape, { H, dpr }) {
  const kept = coverages.get(shape);
  if (kept && kept.H === H && kept.dpr === dpr) return kept;
  const pieces = paintedBoxes(ctx, shape, H).map((box) => ({
    left: Math.floor(box.left * dpr) - COVERAGE_MARGIN,
    top: Math.floor(box.top * dpr) - COVERAGE_MARGIN,
    right: Math.ceil(box.right * dpr) + COVERAGE_MARGIN,
    bottom: Math.ceil(box.bottom * dpr) + COVERAGE_MARGIN,
  }));
  const result = { H, dpr, pieces, box: pieces.reduce(unite) };
  coverages.set(shape, result);
  return result;
}

// Boxes, in CSS pixels, that together hold everything paintShape draws for the shape.
function paintedBoxes(ctx, shape, H) {
  const points = shape.points.map((point) => ({ x: point.x * H, y: point.y * H }));
  const [a, b] = points;
  const reach = lineWidthOf(shape, H) / 2;
  switch (shape.tool) {
    case "text": {
      ctx.font = textFont(shape, H);
      const metrics = ctx.measureText(shape.text);
      const box = {
        left: a.x - metrics.actualBoundingBoxLeft,
        right: a.x + metrics.actualBoundingBoxRight,
        top: a.y - metrics.actualBoundingBoxAscent,
        bottom: a.y + metrics.actualBoundingBoxDescent,
      };
      return [box];
    }
    case "ellipse":
      return [grow(unite(pointBox(a), pointBox(b)), reach)];
    case "rect":
      return pathBoxes([a, { x: b.x, y: a.y }, b, { x: a.x, y: b.y }, a], reach);
    case "arrow": {
      const [from, to] = shape.points;
      const ends = arrowHeadEnds(from, to, lineWidthOf(shape, H), H);
      return [a, ...ends].flatMap((end) => pathBoxes([end, b], reach));
    }
    default:
      return pathBoxes(points, reach);
  }
}

// Boxes along a polyline, each around a run of it no longer than PIECE_SPAN across, grown by
// the reach of the stroke; long segments are cut so that each run stays short.
function pathBoxes(points, reach) {
  const boxes = [];
  let box = pointBox(points[0]);
  for (let i = 1; i < points.length; i++) {
    const from = points[i - 1];
    const to = points[i];
    const cuts = Math.max(1, Math.ceil(Math.hypot(to.x - from.x, to.y - from.y) / PIECE_SPAN));
    for (let cut = 1; cut <= cuts; cut++) {
      const point = {
        x: from.x + ((to.x - from.x) * cut) / cuts,
        y: from.y + ((to.y - from.y) * cut) / cuts,
      };
      box = unite(box, pointBox(point));
      if (box.right - box.left + box.bottom - box.top >= PIECE_SPAN) {
        boxes.push(grow(box, reach));
        box = pointBox(point);
      }
    }
  }
  boxes.push(grow(box, reach));
  return boxes;
}

function pointBox({ x, y }) {
  return { left: x, top: y, right: x, bottom: y };
}

function grow(box, by) {
  return {
    left: box.left - by,
    top: box.top - by,
    right: box.right + by,
    bottom: box.bottom + by,
  };
}

function paintShape(ctx, shape, H) {
  const highlighter = shape.tool === "highlighter";
  ctx.strokeStyle = shape.color;
  ctx.fillStyle = shape.color;
  ctx.lineWidth = lineWidthOf(shape, H);
  ctx.globalAlpha = highlighter ? HIGHLIGHTER_ALPHA : 1;
  const points = shape.points;
  const [a, b] = points;
  switch (shape.tool) {
    case "rect":
      ctx.strokeRect(a.x * H, a.y * H, (b.x - a.x) * H, (b.y - a.y) * H);
      break;
    case "ellipse":
      ctx.beginPath();
      ctx.ellipse(
        ((a.x + b.x) / 2) * H,
        ((a.y + b.y) / 2) * H,
        (Math.abs(b.x - a.x) / 2) * H,
        (Math.abs(b.y - a.y) / 2) * H,
        0,
        0,
        Math.PI * 2,
      );
      ctx.stroke();
      break;
    case "text":
      ctx.font = textFont(shape, H);
      ctx.textAlign = "left";
      ctx.textBaseline = "alphabetic";
      ctx.fillText(shape.text, a.x * H, a.y * H);
      break;
    default:
      ctx.beginPath();
      if (points.every((point) => point.x === a.x && point.y === a.y)) {
        // A click: canvas engines differ on round caps of a zero-length path, so draw the dot.
        ctx.arc(a.x * H, a.y * H, ctx.lineWidth / 2, 0, Math.PI * 2);
        ctx.fill();
        break;
      }
      ctx.moveTo(a.x * H, a.y * H);
      for (let i = 1; i < points.length; i++) ctx.lineTo(points[i].x * H, points[i].y * H);
      if (shape.tool === "arrow") addArrowHead(ctx, a, b, ctx.lineWidth, H);
      ctx.stroke();
  }
  ctx.globalAlpha = 1;
}

function lineWidthOf(shape, H) {
  return shape.width * H * (shape.tool === "highlighter" ? HIGHLIGHTER_WIDTH : 1);
}

function textFont(shape, H) {
  return `600 ${shape.size * H}px ${FONT_FAMILY}`;
}

// The far ends of an arrow's two head strokes, in CSS pixels, for an arrow from a to b.
function arrowHeadEnds(a, b, lineWidth, H) {
  const head = Math.max(4 * lineWidth, ARROW_MIN_HEAD);
  const angle = Math.atan2(b.y - a.y, b.x - a.x);
  return [-ARROW_BARB, ARROW_BARB].map((turn) => ({
    x: b.x * H - head * Math.cos(angle + turn),
    y: b.y * H - head * Math.sin(angle + turn),
  }));
}

function addArrowHead(ctx, a, b, lineWidth, H) {
  for (const end of arrowHeadEnds(a, b, lineWidth, H)) {
    ctx.moveTo(b.x * H, b.y * H);
    ctx.lineTo(end.x, end.y);
  }
}

function paintZoomFrame(ctx, rect, W, H) {
  ctx.save();
  ctx.globalAlpha = 1;
  ctx.strokeStyle = ZOOM_COLOR;
  ctx.lineWidth = ZOOM_LINE;
  ctx.setLineDash(ZOOM_DASH);
  ctx.strokeRect(rect.x * W, rect.y * H, rect.w * W, rect.h * H);
  ctx.restore();
}

function paintTrail(ctx, trail, style, now, H) {
  if (trail.length === 0) return;
  const radius = Math.max(LASER_MIN_RADIUS, LASER_RADIUS_FACTOR * style.width * H);
  ctx.fillStyle = LASER_COLOR;
  for (const point of trail) {
    ctx.globalAlpha = Math.max(0, 1 - (now - point.t) / LASER_TTL);
    ctx.beginPath();
    ctx.arc(point.x * H, point.y * H, radius, 0, Math.PI * 2);
    ctx.fill();
  }
}
