import { describe, expect, it } from "vitest";
import { installFakeMedia } from "./testing/fakeMedia";
import { readCaptureMode, storedCaptureMode } from "./captureMode";

describe("capture mode", () => {
  // Proves only "system_mix" means mixed mode, and only where display capture exists.
  it.each([
    ["system_mix", true, "input_plus_shared"],
    ["system_mix", false, "input_only"],
    ["input_only", true, "input_only"],
    ["anything", true, "input_only"],
    [null, true, "input_only"],
    [undefined, true, "input_only"],
  ])("%j with display capture %s reads as %s", (stored, display, mode) => {
    expect(readCaptureMode(stored, display)).toBe(mode);
  });

  // Proves a stored mode reads back as itself.
  it.each(["input_only", "input_plus_shared"] as const)(
    "stores %s so that it reads back",
    (mode) => {
      expect(readCaptureMode(storedCaptureMode(mode), true)).toBe(mode);
    },
  );

  // Proves the web view's own display capture decides when no answer is given.
  it.each([
    [[], "input_plus_shared"],
    [["getDisplayMedia" as const], "input_only"],
  ])("without %j reads mixed as %s", (without, mode) => {
    const installed = installFakeMedia(without);
    try {
      expect(readCaptureMode("system_mix")).toBe(mode);
    } finally {
      installed.restore();
    }
  });
});
