import { describe, expect, it } from "vitest";
import { CaptureError, captureErrorCode, fromSharedSource } from "./captureErrors";

function named(name: string, message = ""): Error {
  return new CaptureError(name, message);
}

describe("captureErrorCode", () => {
  // Proves each error name maps to its code, the shared source's failures to their own codes.
  it.each([
    ["TimeoutError", false, 534],
    ["NotAllowedError", false, 530],
    ["SecurityError", false, 530],
    ["PermissionDeniedError", false, 530],
    ["NotFoundError", false, 531],
    ["DevicesNotFoundError", false, 531],
    ["NotReadableError", false, 532],
    ["AbortError", false, 532],
    ["TrackStartError", false, 532],
    ["OverconstrainedError", false, 533],
    ["ConstraintNotSatisfiedError", false, 533],
    ["TimeoutError", true, 536],
    ["NotAllowedError", true, 535],
    ["SecurityError", true, 535],
    ["PermissionDeniedError", true, 535],
    ["NotFoundError", true, 537],
    ["AbortError", true, 537],
  ])("%s (shared source: %s) gives %i", (name, shared, code) => {
    const error = named(name);
    expect(captureErrorCode(shared ? fromSharedSource(error) : error)).toBe(code);
  });

  // Proves an unnamed error is classified by its message, in any case, and the name comes first.
  it.each([
    ["Permission denied by system", 530],
    ["The request is not allowed by the user agent", 530],
    ["Permission was denied", 530],
    ["Requested device not found", 531],
    ["no audio input here", 531],
    ["Could not start audio source", 532],
    ["Device is in use", 532],
    ["device in use by another app", 532],
    ["Constraint not satisfied", 533],
    ["could not satisfy constraints", 533],
  ])("message %j gives %i", (message, code) => {
    expect(captureErrorCode(new Error(message))).toBe(code);
  });

  // Proves the name wins over the message and unknown errors have no code.
  it("prefers the name and gives null when nothing fits", () => {
    expect(captureErrorCode(named("NotFoundError", "permission denied"))).toBe(531);
    expect(captureErrorCode(new Error("something else"))).toBeNull();
    expect(captureErrorCode(null)).toBeNull();
    expect(captureErrorCode("device in use")).toBe(532);
    expect(captureErrorCode(fromSharedSource("picker closed"))).toBe(537);
  });
});
