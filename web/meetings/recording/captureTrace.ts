// The capture trace: short diagnostic lines of one start (microphone, socket, reconnects), sent to
// the backend in order so support can see what the client went through.
import type { CaptureTraceBatch } from "@/api/recordingSession";

/** Limits of the trace. */
export const traceLimits = {
  lineChars: 4096,
  stackChars: 16384,
  stepsPerBatch: 20,
} as const;

const SECRET_PARAMETER = /(\b(?:access_|refresh_)?token=)[^&#\s"'<>]*/gi;

/** Replaces the value of every `token`, `access_token` and `refresh_token` parameter. */
export function redactTokens(text: string): string {
  return text.replace(SECRET_PARAMETER, "$1[redacted]");
}

function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

/** "2026_12_16 21:07:54 - <text>[: <error message>]", secrets redacted, cut to 4096 characters. */
export function traceLine(at: Date, text: string, error?: unknown): string {
  const time = at.toISOString().slice(0, 19).replace(/-/g, "_").replace("T", " ");
  // Each part is redacted alone, so a secret's end is never sought past the part it stands in.
  const step = redactTokens(text);
  const line =
    error === undefined
      ? `${time} - ${step}`
      : `${time} - ${step}: ${redactTokens(errorMessage(error))}`;
  return line.slice(0, traceLimits.lineChars);
}

/** What the trace needs from its session. */
export type CaptureTraceTarget = {
  /** The recording the steps belong to: the confirmed one, else the one being resumed. */
  recordingId(): string | null;
  /** Sends one batch; rejects when the backend did not take it. */
  send(recordingId: string, batch: CaptureTraceBatch): Promise<void>;
  now?(): Date;
};

/** The step log of one start. Batches leave strictly one after another. */
export class CaptureTrace {
  private queue: string[] = [];
  private stack: string | null = null;
  private sending = false;
  private readonly now: () => Date;

  constructor(private readonly target: CaptureTraceTarget) {
    this.now = target.now ?? (() => new Date());
  }

  /** Logs one step; an error adds its message, and its stack goes with the next batch. */
  step(text: string, error?: unknown): void {
    this.queue.push(traceLine(this.now(), text, error));
    if (error instanceof Error && typeof error.stack === "string") {
      this.stack = redactTokens(error.stack).slice(0, traceLimits.stackChars);
    }
    void this.flush();
  }

  private async flush(): Promise<void> {
    if (this.sending) return;
    this.sending = true;
    try {
      while (this.queue.length > 0) {
        const recordingId = this.target.recordingId();
        if (recordingId === null) {
          // Nowhere to send it: the lines are dropped rather than kept for another meeting.
          this.queue = [];
          return;
        }
        const steps = this.queue.slice(0, traceLimits.stepsPerBatch);
        const stack = this.stack;
        const batch: CaptureTraceBatch = stack === null ? { steps } : { steps, error_stack: stack };
        try {
          await this.target.send(recordingId, batch);
        } catch {
          return; // Stays at the head; the next step sends it again.
        }
        this.queue.splice(0, steps.length);
        if (this.stack === stack) this.stack = null;
      }
    } finally {
      this.sending = false;
    }
  }
}
