// The annotation channel's messages in Node: each builder makes exactly its type's shape.
import assert from "node:assert/strict";
import test from "node:test";
import { CHANNEL_NAME, DEFAULT_STYLE, TYPE, message } from "./channel.js";

test("every message type has one builder that makes exactly its documented shape", () => {
  const rect = { x: 0.1, y: 0.2, w: 0.3, h: 0.4 };
  const cases = {
    // fields beyond the message's own are not carried
    style: [[{ ...DEFAULT_STYLE, extra: 1 }], { t: "style", ...DEFAULT_STYLE }],
    undo: [[], { t: "undo" }],
    redo: [[], { t: "redo" }],
    clear: [[], { t: "clear" }],
    history: [[true, false], { t: "history", canUndo: true, canRedo: false }],
    zoom: [[{ ...rect, extra: 1 }], { t: "zoom", rect }],
    zoomClear: [[], { t: "zoom_clear" }],
    closed: [[], { t: "closed" }],
    drawing: [[false], { t: "drawing", on: false }],
    key: [["KeyP"], { t: "key", code: "KeyP" }],
    webcamClosed: [[], { t: "webcam_closed" }],
  };
  assert.deepEqual(Object.keys(message).sort(), Object.keys(cases).sort());
  assert.deepEqual(Object.keys(TYPE).sort(), Object.keys(cases).sort());
  for (const [name, [args, expected]] of Object.entries(cases)) {
    const built = message[name](...args);
    assert.deepEqual(built, expected, name);
    assert.equal(built.t, TYPE[name], name);
    assert.deepEqual(structuredClone(built), built, `${name} survives the channel's cloning`);
  }
  assert.equal(new Set(Object.values(TYPE)).size, 11, "eleven distinct types");
});

test("the channel name and the starting style are the ones every page shares", () => {
  assert.equal(CHANNEL_NAME, "tavrel-annotation");
  assert.deepEqual(DEFAULT_STYLE, { tool: "pen", color: "#ff3b30", width: 0.006 });
  assert.ok(Object.isFrozen(DEFAULT_STYLE));
});
