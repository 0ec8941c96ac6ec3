// The board model of the drawing overlay: shapes with their undo history, shapes built from
// pointer samples, erasing by hit test, the laser trail and the zoom region. It touches neither
// the page nor the canvas, so it runs the same in the overlay and in Node.

/** Smallest zoom rectangle side, as a fraction of the viewport's width or height. */
export const MIN_ZOOM = 0.05;
/** Font size of text shapes, in height units. */
export const TEXT_SIZE = 0.03;
/** Eraser hit radius, in height units. */
export const ERASER = 0.02;
/** Lifetime of a laser point, in milliseconds. */
export const LASER_TTL = 1200;
/** Distance a two-point shape must span to be more than a click, in height units. */
const CLICK_THRESHOLD = 0.002;
/** Estimated advance of one character, as a fraction of the font size. */
const TEXT_ADVANCE = 0.6;

const FREEHAND = new Set(["pen", "highlighter"]);

/** A new board with no shapes and empty undo and redo stacks. */
export function createBoard() {
  return { shapes: Object.freeze([]), past: [], future: [] };
}

/** A new shape in the style, holding the point twice so that a click alone has two ends. */
export function startShape(style, point) {
  const start = { x: point.x, y: point.y };
  return { tool: style.tool, color: style.color, width: style.width, points: [start, start] };
}

/** Freehand tools append the point; every other tool moves its second point there. */
export function extendShape(shape, point) {
  const next = { x: point.x, y: point.y };
  if (FREEHAND.has(shape.tool)) shape.points.push(next);
  else shape.points[1] = next;
  return shape;
}

/** Whether the shape is worth keeping: freehand and text always, others beyond a click. */
export function meaningful(shape) {
  if (FREEHAND.has(shape.tool) || shape.tool === "text") return true;
  const [a, b] = shape.points;
  return Math.hypot(b.x - a.x, b.y - a.y) > CLICK_THRESHOLD;
}

// Every change replaces the whole list; the lists on the stacks are never touched again.
function change(board, shapes) {
  board.past.push(board.shapes);
  board.future = [];
  board.shapes = Object.freeze(shapes);
}

/** Adds the shape on top of the drawing as one undoable change. */
export function commit(board, shape) {
  Object.freeze(shape.points);
  boundsCache.set(shape, measureBounds(shape));
  change(board, [...board.shapes, Object.freeze(shape)]);
}

/** Steps back one change; false when there is nothing to undo. */
export function undo(board) {
  if (board.past.length === 0) return false;
  board.future.push(board.shapes);
  board.shapes = board.past.pop();
  return true;
}

/** Steps forward one undone change; false when there is nothing to redo. */
export function redo(board) {
  if (board.future.length === 0) return false;
  board.past.push(board.shapes);
  board.shapes = board.future.pop();
  return true;
}

/** Empties the drawing as one undoable change; false when it is already empty. */
export function clear(board) {
  if (board.shapes.length === 0) return false;
  change(board, []);
  return true;
}

/** Removes every shape the point hits within the radius; false when it hits nothing. */
export function erase(board, point, radius) {
  const kept = board.shapes.filter((shape) => !hits(shape, point, radius));
  if (kept.length === board.shapes.length) return false;
  change(board, kept);
  return true;
}

/** The laser points younger than ttl milliseconds at time now. */
export function laserPrune(trail, now, ttl) {
  return trail.filter((point) => now - point.t < ttl);
}

/** The zoom rectangle of a drag from a to b, or null when a side is under MIN_ZOOM. */
export function zoomRect(a, b, aspect) {
  const x1 = clampUnit(Math.min(a.x, b.x) / aspect);
  const x2 = clampUnit(Math.max(a.x, b.x) / aspect);
  const y1 = clampUnit(Math.min(a.y, b.y));
  const y2 = clampUnit(Math.max(a.y, b.y));
  const w = x2 - x1;
  const h = y2 - y1;
  if (w < MIN_ZOOM || h < MIN_ZOOM) return null;
  return { x: x1, y: y1, w, h };
}

function clampUnit(value) {
  return Math.min(1, Math.max(0, value));
}

// Committed shapes never change, so their bounds are measured once, when they are committed;
// the eraser then skips every shape out of reach before measuring a single segment.
const boundsCache = new WeakMap();

function hits(shape, p, r) {
  const box = boundsCache.get(shape) ?? measureBounds(shape);
  if (p.x < box.left - r || p.x > box.right + r || p.y < box.top - r || p.y > box.bottom + r) {
    return false;
  }
  const [a, b] = shape.points;
  switch (shape.tool) {
    case "rect":
      return rectHit(a, b, p, r);
    case "ellipse":
      return ellipseHit(a, b, p, r);
    case "text":
      return true; // the text box is its bounds
    default:
      return pathHit(shape.points, p, r);
  }
}

function measureBounds(shape) {
  if (shape.tool === "text") {
    const a = shape.points[0];
    const width = [...shape.text].length * shape.size * TEXT_ADVANCE;
    return { left: a.x, right: a.x + width, top: a.y - shape.size, bottom: a.y };
  }
  const box = { left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity };
  for (const { x, y } of shape.points) {
    if (x < box.left) box.left = x;
    if (x > box.right) box.right = x;
    if (y < box.top) box.top = y;
    if (y > box.bottom) box.bottom = y;
  }
  return box;
}

function segmentDistance(p, a, b) {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const length2 = dx * dx + dy * dy;
  if (length2 === 0) return Math.hypot(p.x - a.x, p.y - a.y);
  const t = Math.min(1, Math.max(0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2));
  return Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

function pathHit(points, p, r) {
  for (let i = 1; i < points.length; i++) {
    if (segmentDistance(p, points[i - 1], points[i]) <= r) return true;
  }
  return false;
}

function rectHit(a, b, p, r) {
  const x1 = Math.min(a.x, b.x);
  const x2 = Math.max(a.x, b.x);
  const y1 = Math.min(a.y, b.y);
  const y2 = Math.max(a.y, b.y);
  const outline = [
    { x: x1, y: y1 },
    { x: x2, y: y1 },
    { x: x2, y: y2 },
    { x: x1, y: y2 },
    { x: x1, y: y1 },
  ];
  return pathHit(outline, p, r);
}

// The eraser reaches an ellipse as far as it reaches any other outline: within r of the
// nearest point of the drawn curve, whether the press is inside or outside it.
function ellipseHit(a, b, p, r) {
  const rx = Math.abs(b.x - a.x) / 2;
  const ry = Math.abs(b.y - a.y) / 2;
  if (rx === 0 || ry === 0) return pathHit([a, b], p, r);
  const cx = (a.x + b.x) / 2;
  const cy = (a.y + b.y) / 2;
  return ellipseDistance(Math.abs(p.x - cx), Math.abs(p.y - cy), rx, ry) <= r;
}

// Distance from (px, py), taken into the first quadrant, to the ellipse with semi-axes rx and
// ry around the origin. The nearest point is found by moving along the curve from its evolute
// (the centres of curvature); a few steps bring it far below any eraser radius.
const ELLIPSE_STEPS = 6;

function ellipseDistance(px, py, rx, ry) {
  let tx = Math.SQRT1_2;
  let ty = Math.SQRT1_2;
  for (let step = 0; step < ELLIPSE_STEPS; step++) {
    const x = rx * tx;
    const y = ry * ty;
    const ex = ((rx * rx - ry * ry) * tx ** 3) / rx;
    const ey = ((ry * ry - rx * rx) * ty ** 3) / ry;
    const q = Math.hypot(px - ex, py - ey);
    if (q === 0) break; // the point is the centre of curvature: every step is as near
    const arc = Math.hypot(x - ex, y - ey);
    tx = clampUnit((((px - ex) * arc) / q + ex) / rx);
    ty = clampUnit((((py - ey) * arc) / q + ey) / ry);
    const length = Math.hypot(tx, ty);
    tx /= length;
    ty /= length;
  }
  return Math.hypot(px - rx * tx, py - ry * ty);
}
