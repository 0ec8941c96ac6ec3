// A permission request (microphone or share picker) raced against its time limit and a cancel.
import { CaptureError } from "./captureErrors";

/** How a request is bounded, and what to do with a stream that arrives too late. */
export type CaptureRequestLimits<T> = {
  timeoutMs: number;
  signal?: AbortSignal;
  /** Called with a result that arrives after the timeout or the cancel; it must stop it. */
  releaseLate(result: T): void;
};

/** The error of a request that outlived its limit. */
export function requestTimedOut(timeoutMs: number): CaptureError {
  const seconds = Math.round(timeoutMs / 1000);
  return new CaptureError(
    "TimeoutError",
    `Audio permission request timed out after ${seconds} seconds.`,
  );
}

/** The error of a cancelled capture. */
export function captureCancelled(): CaptureError {
  return new CaptureError("AbortError", "Audio capture was cancelled.");
}

/** `request`'s result, unless the time limit passes or the signal aborts first. */
export function raceCaptureRequest<T>(
  request: Promise<T>,
  { timeoutMs, signal, releaseLate }: CaptureRequestLimits<T>,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    let settled = false;
    const finish = (): boolean => {
      if (settled) return false;
      settled = true;
      clearTimeout(timer);
      signal?.removeEventListener("abort", onAbort);
      return true;
    };
    const onAbort = (): void => {
      if (finish()) reject(captureCancelled());
    };
    const timer = setTimeout(() => {
      if (finish()) reject(requestTimedOut(timeoutMs));
    }, timeoutMs);
    if (signal?.aborted) {
      onAbort();
    } else {
      signal?.addEventListener("abort", onAbort);
    }
    request.then(
      (result) => {
        if (finish()) resolve(result);
        else releaseLate(result);
      },
      (error: unknown) => {
        if (finish()) reject(error);
      },
    );
  });
}
