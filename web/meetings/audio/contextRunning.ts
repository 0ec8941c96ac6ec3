// Getting a playback context to run: a new or interrupted context may start suspended.
import { audioDefaults } from "./audioDefaults";
import { CaptureError } from "./captureErrors";

const TIMED_OUT = Symbol("timed out");

/** Resolves once the context runs; fails with "NotReadableError" when it does not. */
export async function ensureContextRunning(
  context: BaseAudioContext & { resume(): Promise<void> },
  timeoutMs: number = audioDefaults.contextResumeTimeoutMs,
): Promise<void> {
  if (context.state === "running") return;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<typeof TIMED_OUT>((resolve) => {
    timer = setTimeout(() => resolve(TIMED_OUT), timeoutMs);
  });
  try {
    const outcome = await Promise.race([context.resume(), timeout]);
    if (outcome === TIMED_OUT)
      throw new CaptureError("NotReadableError", "Audio input did not start.");
  } catch (error) {
    if (error instanceof CaptureError) throw error;
    throw new CaptureError("NotReadableError", "Audio input could not be started.");
  } finally {
    clearTimeout(timer);
  }
  // The state is read again: resume() may settle while the context stays suspended.
  if ((context.state as string) !== "running") {
    throw new CaptureError("NotReadableError", "Audio input remained suspended.");
  }
}
