import { describe, expect, it } from "vitest";
import { wrappedFocusTarget } from "./focusTrap";

const first = document.createElement("button");
const middle = document.createElement("input");
const last = document.createElement("button");
const outside = document.createElement("a");
const controls = [first, middle, last];

describe("wrappedFocusTarget", () => {
  // Proves Tab wraps only at the ends, and focus outside the panel is pulled back in.
  it.each<[string, Element | null, boolean, HTMLElement | null]>([
    ["Tab on the last wraps to the first", last, false, first],
    ["Shift+Tab on the first wraps to the last", first, true, last],
    ["Tab in the middle is left to the browser", middle, false, null],
    ["Shift+Tab in the middle is left to the browser", middle, true, null],
    ["Tab from outside enters at the first", outside, false, first],
    ["Shift+Tab from outside enters at the last", outside, true, last],
    ["nothing focused enters at the first", null, false, first],
  ])("%s", (_name, active, backwards, expected) => {
    expect(wrappedFocusTarget(controls, active, backwards)).toBe(expected);
  });

  // Proves a panel without controls gives no target.
  it("has nothing to wrap to without controls", () => {
    expect(wrappedFocusTarget([], first, false)).toBeNull();
  });
});
