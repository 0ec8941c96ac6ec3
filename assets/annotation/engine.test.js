// The board model in Node: history, shape building, hit tests, zoom rectangle and laser trail.
import assert from "node:assert/strict";
import test from "node:test";
import * as A from "./engine.js";

const pen = { tool: "pen", color: "#ff3b30", width: 0.006 };
const styleOf = (tool) => ({ ...pen, tool });

// A committed shape from its tool and points; text shapes take their text as the third argument.
function draw(board, tool, points, text) {
  const shape = A.startShape(styleOf(tool), points[0]);
  for (const point of points.slice(1)) A.extendShape(shape, point);
  if (tool === "text") Object.assign(shape, { size: A.TEXT_SIZE, text });
  A.commit(board, shape);
  return shape;
}

test("exports eleven operations and the named constants", () => {
  const operations = Object.keys(A).filter((key) => typeof A[key] === "function");
  assert.deepEqual(operations.sort(), [
    "clear",
    "commit",
    "createBoard",
    "erase",
    "extendShape",
    "laserPrune",
    "meaningful",
    "redo",
    "startShape",
    "undo",
    "zoomRect",
  ]);
  assert.deepEqual([A.MIN_ZOOM, A.TEXT_SIZE, A.ERASER, A.LASER_TTL], [0.05, 0.03, 0.02, 1200]);
});

test("shapes start with the point twice; freehand appends, others move the end", () => {
  const stroke = A.startShape(pen, { x: 0.1, y: 0.2 });
  assert.deepEqual(stroke, {
    ...pen,
    points: [
      { x: 0.1, y: 0.2 },
      { x: 0.1, y: 0.2 },
    ],
  });
  A.extendShape(stroke, { x: 0.3, y: 0.4 });
  assert.equal(stroke.points.length, 3);

  for (const tool of ["line", "arrow", "rect", "ellipse", "zoom"]) {
    const shape = A.startShape(styleOf(tool), { x: 0, y: 0 });
    A.extendShape(shape, { x: 0.5, y: 0.5 });
    assert.equal(A.extendShape(shape, { x: 0.7, y: 0.1 }), shape);
    assert.deepEqual(
      shape.points,
      [
        { x: 0, y: 0 },
        { x: 0.7, y: 0.1 },
      ],
      tool,
    );
  }
});

test("meaningful keeps freehand and text always and two-point shapes beyond 0.002", () => {
  const cases = [
    { tool: "pen", end: null, expected: true },
    { tool: "highlighter", end: null, expected: true },
    { tool: "text", end: null, expected: true },
    { tool: "line", end: null, expected: false },
    { tool: "line", end: { x: 0.002, y: 0 }, expected: false },
    { tool: "line", end: { x: 0.0021, y: 0 }, expected: true },
    { tool: "arrow", end: { x: 0, y: 0.0015 }, expected: false },
    { tool: "rect", end: { x: 0.0015, y: 0.0015 }, expected: true },
    { tool: "ellipse", end: { x: 0.001, y: 0.001 }, expected: false },
  ];
  for (const { tool, end, expected } of cases) {
    const shape = A.startShape(styleOf(tool), { x: 0, y: 0 });
    if (end) A.extendShape(shape, end);
    assert.equal(A.meaningful(shape), expected, `${tool} to ${JSON.stringify(end)}`);
  }
});

test("undo and redo move whole lists, and committed lists are never changed", () => {
  const board = A.createBoard();
  assert.equal(A.undo(board), false);
  assert.equal(A.redo(board), false);
  const first = draw(board, "pen", [{ x: 0, y: 0 }]);
  const afterFirst = board.shapes;
  const second = draw(board, "line", [
    { x: 0, y: 0 },
    { x: 1, y: 1 },
  ]);
  assert.deepEqual(afterFirst, [first]);
  assert.ok(Object.isFrozen(board.shapes) && Object.isFrozen(second));
  assert.throws(() => board.shapes.push(first));

  assert.equal(A.undo(board), true);
  assert.equal(board.shapes, afterFirst);
  assert.equal(A.redo(board), true);
  assert.deepEqual(board.shapes, [first, second]);
  assert.equal(board.shapes[0], first, "shapes are shared between lists, not copied");
  assert.equal(A.redo(board), false);
});

test("a new change after undo empties the redo stack", () => {
  const changes = {
    commit: (board) => draw(board, "pen", [{ x: 0.9, y: 0.9 }]),
    clear: (board) => assert.equal(A.clear(board), true),
    erase: (board) => assert.equal(A.erase(board, { x: 0.1, y: 0.1 }, A.ERASER), true),
  };
  for (const [name, makeChange] of Object.entries(changes)) {
    const board = A.createBoard();
    draw(board, "pen", [{ x: 0.1, y: 0.1 }]);
    draw(board, "pen", [{ x: 0.5, y: 0.5 }]);
    A.undo(board);
    assert.equal(board.future.length, 1);
    makeChange(board);
    assert.equal(board.future.length, 0, name);
    assert.equal(A.redo(board), false, name);
  }
});

test("clear is one undoable step and does nothing on an empty board", () => {
  const board = A.createBoard();
  assert.equal(A.clear(board), false);
  assert.equal(board.past.length, 0, "clearing an empty board adds no history");
  const shapes = [0.1, 0.2, 0.3].map((x) => draw(board, "pen", [{ x, y: x }]));
  assert.equal(A.clear(board), true);
  assert.deepEqual(board.shapes, []);
  assert.equal(A.undo(board), true);
  assert.deepEqual(board.shapes, shapes);
});

test("undo after an erase restores the erased shapes at their places in the order", () => {
  const board = A.createBoard();
  const bottom = draw(board, "line", [
    { x: 0, y: 0.5 },
    { x: 1, y: 0.5 },
  ]);
  const middle = draw(board, "pen", [
    { x: 0.2, y: 0.2 },
    { x: 0.3, y: 0.3 },
  ]);
  const crossing = draw(board, "line", [
    { x: 0.5, y: 0 },
    { x: 0.5, y: 1 },
  ]);
  const top = draw(board, "pen", [{ x: 0.8, y: 0.8 }]);

  assert.equal(A.erase(board, { x: 0.5, y: 0.51 }, A.ERASER), true);
  assert.deepEqual(board.shapes, [middle, top], "one press removes every shape it hits");
  assert.equal(A.erase(board, { x: 0.9, y: 0.1 }, A.ERASER), false);
  assert.equal(board.past.length, 5, "a miss adds no history");
  assert.equal(A.undo(board), true);
  assert.deepEqual(board.shapes, [bottom, middle, crossing, top]);
});

test("hit tests follow outlines, not insides, for every kind of shape", () => {
  const r = A.ERASER;
  const cases = [
    // freehand: any segment of the path, the stroke width plays no part
    {
      tool: "pen",
      points: [
        { x: 0.1, y: 0.1 },
        { x: 0.3, y: 0.1 },
        { x: 0.3, y: 0.3 },
      ],
      p: { x: 0.315, y: 0.2 },
      hit: true,
    },
    {
      tool: "pen",
      points: [
        { x: 0.1, y: 0.1 },
        { x: 0.3, y: 0.1 },
        { x: 0.3, y: 0.3 },
      ],
      p: { x: 0.2, y: 0.2 },
      hit: false,
    },
    {
      tool: "highlighter",
      points: [
        { x: 0.1, y: 0.1 },
        { x: 0.3, y: 0.1 },
      ],
      p: { x: 0.2, y: 0.121 },
      hit: false,
    },
    {
      tool: "pen",
      points: [{ x: 0.4, y: 0.4 }],
      p: { x: 0.41, y: 0.4 },
      hit: true,
      note: "a click stroke",
    },
    // segments end at their points: beyond the end only the distance to the end counts
    {
      tool: "line",
      points: [
        { x: 0.1, y: 0.1 },
        { x: 0.3, y: 0.1 },
      ],
      p: { x: 0.319, y: 0.1 },
      hit: true,
    },
    {
      tool: "line",
      points: [
        { x: 0.1, y: 0.1 },
        { x: 0.3, y: 0.1 },
      ],
      p: { x: 0.315, y: 0.115 },
      hit: false,
    },
    {
      tool: "arrow",
      points: [
        { x: 0.1, y: 0.1 },
        { x: 0.3, y: 0.3 },
      ],
      p: { x: 0.2, y: 0.21 },
      hit: true,
    },
    {
      tool: "arrow",
      points: [
        { x: 0.1, y: 0.1 },
        { x: 0.3, y: 0.3 },
      ],
      p: { x: 0.32, y: 0.32 },
      hit: false,
      note: "ends at its tip",
    },
    // rectangle: each side, not the middle, drawn from any corner
    {
      tool: "rect",
      points: [
        { x: 0.5, y: 0.5 },
        { x: 0.1, y: 0.1 },
      ],
      p: { x: 0.3, y: 0.11 },
      hit: true,
    },
    {
      tool: "rect",
      points: [
        { x: 0.5, y: 0.5 },
        { x: 0.1, y: 0.1 },
      ],
      p: { x: 0.49, y: 0.3 },
      hit: true,
    },
    {
      tool: "rect",
      points: [
        { x: 0.5, y: 0.5 },
        { x: 0.1, y: 0.1 },
      ],
      p: { x: 0.3, y: 0.515 },
      hit: true,
    },
    {
      tool: "rect",
      points: [
        { x: 0.5, y: 0.5 },
        { x: 0.1, y: 0.1 },
      ],
      p: { x: 0.085, y: 0.3 },
      hit: true,
    },
    {
      tool: "rect",
      points: [
        { x: 0.5, y: 0.5 },
        { x: 0.1, y: 0.1 },
      ],
      p: { x: 0.3, y: 0.3 },
      hit: false,
    },
    {
      tool: "rect",
      points: [
        { x: 0.5, y: 0.5 },
        { x: 0.1, y: 0.1 },
      ],
      p: { x: 0.3, y: 0.53 },
      hit: false,
    },
    // ellipse centred at (0.5, 0.5) with radii 0.2 and 0.1: hit within r of the curve, on
    // the long axis as on the short one, inside as outside
    ...[
      { p: { x: 0.71, y: 0.5 }, hit: true },
      { p: { x: 0.719, y: 0.5 }, hit: true },
      { p: { x: 0.725, y: 0.5 }, hit: false },
      { p: { x: 0.735, y: 0.5 }, hit: false },
      { p: { x: 0.681, y: 0.5 }, hit: true },
      { p: { x: 0.675, y: 0.5 }, hit: false, note: "0.025 inside the end of the long axis" },
      { p: { x: 0.5, y: 0.381 }, hit: true },
      { p: { x: 0.5, y: 0.375 }, hit: false },
      // the curve passes (0.64142, 0.57071) with its outward normal (0.44721, 0.89443)
      { p: { x: 0.64142 + 0.019 * 0.44721, y: 0.57071 + 0.019 * 0.89443 }, hit: true },
      { p: { x: 0.64142 + 0.021 * 0.44721, y: 0.57071 + 0.021 * 0.89443 }, hit: false },
      { p: { x: 0.64142 - 0.019 * 0.44721, y: 0.57071 - 0.019 * 0.89443 }, hit: true },
    ].map((probe) => ({
      tool: "ellipse",
      points: [
        { x: 0.3, y: 0.4 },
        { x: 0.7, y: 0.6 },
      ],
      ...probe,
    })),
    {
      tool: "ellipse",
      points: [
        { x: 0.3, y: 0.4 },
        { x: 0.7, y: 0.6 },
      ],
      p: { x: 0.5, y: 0.585 },
      hit: true,
    },
    {
      tool: "ellipse",
      points: [
        { x: 0.3, y: 0.4 },
        { x: 0.7, y: 0.6 },
      ],
      p: { x: 0.5, y: 0.5 },
      hit: false,
    },
    {
      tool: "ellipse",
      points: [
        { x: 0.3, y: 0.4 },
        { x: 0.7, y: 0.6 },
      ],
      p: { x: 0.3, y: 0.4 },
      hit: false,
      note: "the box corner is off the outline",
    },
    {
      tool: "ellipse",
      points: [
        { x: 0.3, y: 0.4 },
        { x: 0.3, y: 0.6 },
      ],
      p: { x: 0.31, y: 0.5 },
      hit: true,
      note: "flat ellipse uses the segment",
    },
    // text "Hello": 5 × 0.03 × 0.6 = 0.09 wide, from one font size above the baseline down to it
    {
      tool: "text",
      points: [{ x: 0.2, y: 0.5 }],
      text: "Hello",
      p: { x: 0.25, y: 0.48 },
      hit: true,
    },
    {
      tool: "text",
      points: [{ x: 0.2, y: 0.5 }],
      text: "Hello",
      p: { x: 0.305, y: 0.455 },
      hit: true,
    },
    {
      tool: "text",
      points: [{ x: 0.2, y: 0.5 }],
      text: "Hello",
      p: { x: 0.315, y: 0.48 },
      hit: false,
    },
    {
      tool: "text",
      points: [{ x: 0.2, y: 0.5 }],
      text: "Hello",
      p: { x: 0.25, y: 0.445 },
      hit: false,
    },
    {
      tool: "text",
      points: [{ x: 0.2, y: 0.5 }],
      text: "Hello",
      p: { x: 0.25, y: 0.525 },
      hit: false,
    },
  ];
  for (const { tool, points, text, p, hit, note } of cases) {
    const board = A.createBoard();
    draw(board, tool, tool === "text" ? [points[0], points[0]] : points, text);
    assert.equal(A.erase(board, p, r), hit, `${tool} at ${JSON.stringify(p)} ${note ?? ""}`);
  }
});

test("zoom rectangles are clamped to the viewport and refused under 5 % a side", () => {
  const aspect = 16 / 9;
  const cases = [
    { a: { x: 0.4, y: 0.2 }, b: { x: 0.8, y: 0.6 }, rect: { x: 0.225, y: 0.2, w: 0.225, h: 0.4 } },
    { a: { x: 0.8, y: 0.6 }, b: { x: 0.4, y: 0.2 }, rect: { x: 0.225, y: 0.2, w: 0.225, h: 0.4 } },
    { a: { x: -0.5, y: -0.2 }, b: { x: 2.5, y: 1.4 }, rect: { x: 0, y: 0, w: 1, h: 1 } },
    { a: { x: 1.7, y: 0.9 }, b: { x: 3, y: 2 }, none: true, note: "clamped to 0.044 of the width" },
    { a: { x: 0.4, y: 0.2 }, b: { x: 0.48, y: 0.6 }, none: true, note: "0.045 of the width" },
    { a: { x: 0.4, y: 0.2 }, b: { x: 0.8, y: 0.249 }, none: true },
    {
      a: { x: 0.4, y: 0.2 },
      b: { x: 0.4 + 0.051 * aspect, y: 0.251 },
      rect: { x: 0.225, y: 0.2, w: 0.051, h: 0.051 },
    },
  ];
  for (const { a, b, rect, none, note } of cases) {
    const result = A.zoomRect(a, b, aspect);
    const label = `${JSON.stringify(a)} to ${JSON.stringify(b)} ${note ?? ""}`;
    if (none) {
      assert.equal(result, null, label);
      continue;
    }
    for (const key of ["x", "y", "w", "h"]) {
      assert.ok(Math.abs(result[key] - rect[key]) < 1e-9, `${label}: ${key} ${result[key]}`);
    }
  }
});

test("laserPrune keeps only points younger than the lifetime", () => {
  const trail = [0, 1100, 1101, 2299].map((t) => ({ x: 0.1, y: 0.1, t }));
  const pruned = A.laserPrune(trail, 2300, A.LASER_TTL);
  assert.deepEqual(
    pruned.map((p) => p.t),
    [1101, 2299],
  );
  assert.equal(trail.length, 4, "the trail given is not changed");
  assert.deepEqual(A.laserPrune(trail, 3499, A.LASER_TTL), []);
  assert.deepEqual(A.laserPrune([], 0, A.LASER_TTL), []);
});
