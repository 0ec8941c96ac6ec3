// Paints a whole overlay scene onto a Canvas 2D context: the committed shapes, the shape being
// drawn, the zoom frames and the laser trail. Every call repaints the whole surface. The
// committed shapes are rasterised into a layer kept until the list changes: lists on the board
// are immutable, so the same list always paints the same picture, and a pointer move then costs
// one image copy instead of re-stroking every shape. A list that only adds shapes at the end
// paints just the new ones onto the layer, and undoing them returns the picture kept before.
(function (root) {
  "use strict";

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
  const FONT_FAMILY = "system-ui, sans-serif";

  /** Sizes the canvas backing store to the viewport at the device-pixel ratio. */
  function sizeCanvas(canvas, width, height, dpr) {
    canvas.width = Math.round(width * dpr);
    canvas.height = Math.round(height * dpr);
  }

  /**
   * Repaints the scene: { W, H, dpr, shapes, draft, zoomFrame, trail, style, now }, with W and H
   * the viewport in CSS pixels and every shape in height units.
   */
  function paintScene(ctx, scene) {
    const { W, H, dpr } = scene;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    if (scene.shapes.length > 0) ctx.drawImage(committedLayer(ctx, scene), 0, 0);
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    ctx.lineCap = "round";
    ctx.lineJoin = "round";
    if (scene.draft) {
      if (scene.draft.tool === "zoom") {
        const [a, b] = scene.draft.points;
        const rect = TavrelAnnotation.zoomRect(a, b, W / H);
        if (rect) paintZoomFrame(ctx, rect, W, H);
      } else {
        paintShape(ctx, scene.draft, H);
      }
    }
    if (scene.zoomFrame) paintZoomFrame(ctx, scene.zoomFrame, W, H);
    paintTrail(ctx, scene.trail, scene.style, scene.now, H);
    ctx.globalAlpha = 1;
  }

  // Per target context: the layer of the current list, and a spare holding the picture from
  // before the last shapes were added, so that undoing them is a swap rather than a repaint.
  const caches = new WeakMap();

  function committedLayer(ctx, { shapes, W, H, dpr }) {
    const { width, height } = ctx.canvas;
    let cache = caches.get(ctx);
    const sameView =
      cache &&
      cache.W === W &&
      cache.H === H &&
      cache.dpr === dpr &&
      cache.width === width &&
      cache.height === height;
    if (!sameView) {
      cache = {
        W,
        H,
        dpr,
        width,
        height,
        current: newLayer(width, height),
        spare: newLayer(width, height),
      };
      caches.set(ctx, cache);
    }
    if (cache.spare.shapes === shapes) [cache.current, cache.spare] = [cache.spare, cache.current];
    const { current, spare } = cache;
    if (current.shapes === shapes) return current.canvas;
    const layerCtx = current.canvas.getContext("2d");
    let first = 0;
    if (current.shapes && addsAtEnd(shapes, current.shapes)) {
      copyLayer(current, spare);
      first = current.shapes.length;
    } else {
      layerCtx.setTransform(1, 0, 0, 1, 0, 0);
      layerCtx.clearRect(0, 0, width, height);
    }
    layerCtx.setTransform(dpr, 0, 0, dpr, 0, 0);
    layerCtx.lineCap = "round";
    layerCtx.lineJoin = "round";
    for (let i = first; i < shapes.length; i++) paintShape(layerCtx, shapes[i], H);
    current.shapes = shapes;
    return current.canvas;
  }

  function newLayer(width, height) {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    return { canvas, shapes: null };
  }

  function copyLayer(from, to) {
    const toCtx = to.canvas.getContext("2d");
    toCtx.setTransform(1, 0, 0, 1, 0, 0);
    toCtx.globalAlpha = 1;
    toCtx.clearRect(0, 0, to.canvas.width, to.canvas.height);
    toCtx.drawImage(from.canvas, 0, 0);
    to.shapes = from.shapes;
  }

  // Whether `list` is `earlier` with shapes added at the end.
  function addsAtEnd(list, earlier) {
    if (list.length < earlier.length) return false;
    for (let i = 0; i < earlier.length; i++) if (list[i] !== earlier[i]) return false;
    return true;
  }

  function paintShape(ctx, shape, H) {
    const highlighter = shape.tool === "highlighter";
    ctx.strokeStyle = shape.color;
    ctx.fillStyle = shape.color;
    ctx.lineWidth = shape.width * H * (highlighter ? HIGHLIGHTER_WIDTH : 1);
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
        ctx.font = `600 ${shape.size * H}px ${FONT_FAMILY}`;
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

  function addArrowHead(ctx, a, b, lineWidth, H) {
    const head = Math.max(4 * lineWidth, ARROW_MIN_HEAD);
    const angle = Math.atan2(b.y - a.y, b.x - a.x);
    for (const turn of [-ARROW_BARB, ARROW_BARB]) {
      ctx.moveTo(b.x * H, b.y * H);
      ctx.lineTo(b.x * H - head * Math.cos(angle + turn), b.y * H - head * Math.sin(angle + turn));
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
      ctx.globalAlpha = Math.max(0, 1 - (now - point.t) / TavrelAnnotation.LASER_TTL);
      ctx.beginPath();
      ctx.arc(point.x * H, point.y * H, radius, 0, Math.PI * 2);
      ctx.fill();
    }
  }

  root.TavrelAnnotationRenderer = Object.freeze({ sizeCanvas, paintScene });
})(globalThis);
