// Ending a meeting: which way it ends (through the session's end dialog, by force while the session
// is still connecting, or by closing a scheduled meeting that never started), and the session end
// itself: the closing note and the summary mail go first, then the stop, then at most 30 seconds
// of waiting for the server to confirm.
import { isFinishedStatus, meetingStatus, type MeetingStatus } from "@/api/meetingDetail";

/** How long the page waits for the server to confirm the end. */
export const endConfirmationTimeoutMs = 30_000;

/** The way the owner's "End meeting" takes. */
export type EndPath = "endDialog" | "forceEnd" | "endScheduled" | "none";

/** The meeting fields the choice reads. */
export type EndPathMeeting = { status: MeetingStatus; scheduled?: boolean | null };

/**
 * The way to end `meeting` while its session is in `sessionState`. After an end the server did not
 * confirm (`endUnconfirmed`), the stopped session can only be closed by force.
 */
export function chooseEndPath(
  sessionState: string,
  meeting: EndPathMeeting,
  endUnconfirmed = false,
): EndPath {
  if (sessionState === "recording" || sessionState === "paused") return "endDialog";
  if (sessionState === "connecting") return "forceEnd";
  const stopped = sessionState === "finalizing" || sessionState === "done";
  if (endUnconfirmed && stopped && !isFinishedStatus(meeting.status)) {
    return "forceEnd";
  }
  const notStarted = sessionState === "idle" || sessionState === "done";
  if (notStarted && meeting.scheduled === true && meeting.status === meetingStatus.pending) {
    return "endScheduled";
  }
  return "none";
}

/** What the user asked for in the end dialog. */
export type EndRequest = {
  note: string;
  guests: string[];
  templateId: string | null;
};

/** The page's steps of a session end. */
export type EndSteps = {
  saveNote(content: string): Promise<void>;
  requestSummaryMail(guests: string[], templateId: string | null): Promise<void>;
  stop(): void;
  /** Resolves when the session reports the meeting done. */
  waitForDone(): Promise<void>;
};

/** Whether the server confirmed the end in time. */
export type EndOutcome = "ended" | "unconfirmed";

/** Ends the meeting through its session; a failing note or mail leaves the meeting running. */
export async function runSessionEnd(
  request: EndRequest,
  steps: EndSteps,
  timeoutMs: number = endConfirmationTimeoutMs,
): Promise<EndOutcome> {
  const note = request.note.trim();
  if (note !== "") await steps.saveNote(note);
  if (request.guests.length > 0) await steps.requestSummaryMail(request.guests, request.templateId);
  const done = steps.waitForDone();
  steps.stop();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<EndOutcome>((resolve) => {
    timer = setTimeout(() => resolve("unconfirmed"), timeoutMs);
  });
  try {
    return await Promise.race([done.then((): EndOutcome => "ended"), late]);
  } finally {
    clearTimeout(timer);
  }
}

/** Lets an end wait for the session's `onDone`, which the page passes on with `confirm`. */
export class DoneSignal {
  private waiting: Array<() => void> = [];

  /** Resolves on the next `confirm`. */
  wait(): Promise<void> {
    return new Promise((resolve) => this.waiting.push(resolve));
  }

  /** The meeting is done: every wait resolves. */
  confirm(): void {
    for (const resolve of this.waiting.splice(0)) resolve();
  }
}
