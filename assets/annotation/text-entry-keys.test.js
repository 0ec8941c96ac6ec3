// The text entry's key rule in Node: Enter and Escape finish the entry unless an input method
// is using them.
import assert from "node:assert/strict";
import test from "node:test";
import { textEntryAction } from "./text-entry-keys.js";

test("Enter confirms and Escape discards, except while an input method composes", () => {
  const cases = [
    { event: { key: "Enter", keyCode: 13, isComposing: false }, action: "confirm" },
    { event: { key: "Escape", keyCode: 27, isComposing: false }, action: "discard" },
    { event: { key: "a", keyCode: 65, isComposing: false }, action: null },
    { event: { key: "z", keyCode: 90, isComposing: false, ctrlKey: true }, action: null },
    // Chromium and Firefox: the composition is still open
    { event: { key: "Enter", keyCode: 229, isComposing: true }, action: null },
    { event: { key: "Escape", keyCode: 229, isComposing: true }, action: null },
    // WebKit: the Enter that confirms the composition, reported after it has ended
    { event: { key: "Enter", keyCode: 229, isComposing: false }, action: null },
    { event: { key: "Escape", keyCode: 229, isComposing: false }, action: null },
  ];
  for (const { event, action } of cases) {
    assert.equal(textEntryAction(event), action, JSON.stringify(event));
  }
});
