// Resuming a meeting from its page: refused while another meeting of the user is live, else the
// settings are saved first; a scheduled meeting is only re-armed, any other one is marked live
// with this user as its operator and its session started as a resume.
import type { ActiveMeeting } from "@/api/meetingLifecycle";
import { meetingStatus, type Meeting, type MeetingStatus } from "@/api/meetingDetail";
import { isCaptureErrorCode } from "@/api/recordingErrors";
import { blockingMeeting } from "../create/activeMeeting";

/** The meeting fields a resume reads. */
export type ResumeMeeting = { id: string; scheduled?: boolean | null };

/**
 * Whether a finished meeting is offered "Resume": one that ended, or failed because audio could
 * not be captured (its text says to resume once the device is fixed), never one made from an
 * audio file.
 */
export function resumesEnded(meeting: {
  status: MeetingStatus;
  audio_source_mode?: string | null;
  error_code?: unknown;
}) {
  const ended =
    meeting.status === meetingStatus.done ||
    (meeting.status === meetingStatus.error && isCaptureErrorCode(meeting.error_code));
  return ended && meeting.audio_source_mode !== "file_upload";
}

/** The page's steps a resume runs, in this order. */
export type ResumeSteps = {
  fetchActiveMeeting(): Promise<ActiveMeeting | null>;
  /** Saves the audio and language settings on the backend. */
  saveSettings(): Promise<void>;
  /** Saves this browser's set-up of the meeting. */
  saveSetup(): void;
  resumeScheduled(): Promise<Meeting>;
  /** Marks the page's copy live with the user as operator. */
  markLive(): void;
  startSession(takeover: boolean): Promise<void>;
};

/** How a resume ended. */
export type ResumeOutcome =
  | { kind: "refused"; meeting: ActiveMeeting }
  | { kind: "rearmed"; meeting: Meeting }
  | { kind: "started" };

/**
 * Runs a resume. A takeover moves a meeting that is live already: it skips the active-meeting
 * check and does not wait for the settings (a failure to save them is ignored).
 */
export async function runResume(
  meeting: ResumeMeeting,
  steps: ResumeSteps,
  { takeover = false }: { takeover?: boolean } = {},
): Promise<ResumeOutcome> {
  const scheduled = meeting.scheduled === true;
  if (!takeover && !scheduled) {
    const blocking = blockingMeeting(await steps.fetchActiveMeeting(), meeting.id);
    if (blocking !== null) return { kind: "refused", meeting: blocking };
  }
  if (takeover) steps.saveSettings().catch(() => undefined);
  else await steps.saveSettings();
  steps.saveSetup();
  if (scheduled && !takeover) return { kind: "rearmed", meeting: await steps.resumeScheduled() };
  steps.markLive();
  await steps.startSession(takeover);
  return { kind: "started" };
}
