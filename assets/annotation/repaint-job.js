// A repaint of a whole list of shapes onto a layer, spread over as many calls as it takes, so
// that a resize with thousands of shapes does not block the page for a second. Each call paints
// the shapes that fit before its deadline, judged from what the shapes before cost; a list that
// still begins with the shapes already painted carries the repaint on from where it was.

// Canvas engines may defer rasterising until the pixels are needed, so a batch is timed up to a
// one-pixel read back, which makes the engine finish it. Every call paints at least a small
// batch, so that a short list completes at once whatever the budget; the timer's resolution
// bounds how cheap a point may seem.
const MIN_BATCH_POINTS = 256;
const TIMER_RESOLUTION_MS = 0.1;

/** What one animation frame spends on a repaint, leaving time for the rest of the frame. */
export const FRAME_BUDGET_MS = 12;

/** A repaint of `shapes` onto `layer` ({ canvas, shapes }), whose old picture it clears. */
export function startRepaint(layer, shapes) {
  const repaint = { layer, shapes, next: 0, msPerPoint: 0 };
  restart(repaint, shapes);
  return repaint;
}

// The layer holds no list's picture until the repaint completes.
function restart(repaint, shapes) {
  const { canvas } = repaint.layer;
  const ctx = canvas.getContext("2d");
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  repaint.layer.shapes = null;
  repaint.shapes = shapes;
  repaint.next = 0;
}

/** Points the repaint at `shapes`, keeping what is painted when `shapes` begins with it. */
export function retarget(repaint, shapes) {
  if (shapes === repaint.shapes) return;
  const painted = repaint.shapes;
  let keeps = shapes.length >= repaint.next;
  for (let i = 0; keeps && i < repaint.next; i++) keeps = shapes[i] === painted[i];
  if (keeps) repaint.shapes = shapes;
  else restart(repaint, shapes);
}

/**
 * Paints shapes with `paintShapes(ctx, shapes)`, which sets up its own drawing state, until
 * about `deadline` on the performance clock (Infinity: all of them). True once the whole list is
 * painted; the layer then holds the list's picture.
 */
export function advanceRepaint(repaint, deadline, paintShapes) {
  const ctx = repaint.layer.canvas.getContext("2d");
  const timed = deadline !== Infinity;
  for (let first = true; repaint.next < repaint.shapes.length; first = false) {
    const left = deadline - performance.now();
    if (!first && left <= 0) return false;
    const fits = repaint.msPerPoint > 0 ? left / repaint.msPerPoint : 0;
    const allowance = timed ? Math.max(fits, first ? MIN_BATCH_POINTS : 0) : Infinity;
    const from = repaint.next;
    let points = costOf(repaint.shapes[repaint.next++]);
    while (
      repaint.next < repaint.shapes.length &&
      points + costOf(repaint.shapes[repaint.next]) <= allowance
    ) {
      points += costOf(repaint.shapes[repaint.next++]);
    }
    const batchStart = performance.now();
    paintShapes(ctx, repaint.shapes.slice(from, repaint.next));
    if (!timed) continue;
    ctx.getImageData(0, 0, 1, 1);
    const spent = Math.max(TIMER_RESOLUTION_MS, performance.now() - batchStart);
    repaint.msPerPoint = spent / points;
  }
  repaint.layer.shapes = repaint.shapes;
  return true;
}

// Stroking costs about as much per point; a text or a two-point shape counts as two.
function costOf(shape) {
  return Math.max(2, shape.points.length);
}
