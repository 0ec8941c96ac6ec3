// Which sources a capture records: the input device alone, or the input mixed with shared audio.

/** "input_only": a microphone or any other input device; "input_plus_shared": plus shared audio. */
export type AudioSourceMode = "input_only" | "input_plus_shared";

/** The value stored for the mixed mode. */
const STORED_MIXED = "system_mix";

/** Whether this web view can capture a screen, window or tab. */
export function hasDisplayCapture(): boolean {
  return typeof globalThis.navigator?.mediaDevices?.getDisplayMedia === "function";
}

/** The mode a stored setting stands for; mixed mode only where display capture exists. */
export function readCaptureMode(
  stored: string | null | undefined,
  canCaptureDisplay: boolean = hasDisplayCapture(),
): AudioSourceMode {
  return stored === STORED_MIXED && canCaptureDisplay ? "input_plus_shared" : "input_only";
}

/** The value to store for `mode`, read back by `readCaptureMode`. */
export function storedCaptureMode(mode: AudioSourceMode): string {
  return mode === "input_plus_shared" ? STORED_MIXED : "input_only";
}
