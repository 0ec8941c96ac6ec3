// What a finished meeting says about how it ended: the error it failed with and the reason the
// system ended it on its own, and the state the page names for it.
import { isFinishedStatus, meetingStatus, type Meeting } from "@/api/meetingDetail";
import { displayedErrorCode, isFailedRecording } from "../recording/errorCodes";
import type { RecorderState } from "../recording/recorderTypes";

/** The label a meeting page gives its state. */
export type MeetingStateLabel =
  | "connecting"
  | "recording"
  | "processing_audio"
  | "transcribing"
  | "paused"
  | "finalizing"
  | "done"
  | "failed"
  | "other";

/** The end reasons the page has a text for; any other reads as "other". */
export const endReasons = [
  "transcript_inactivity",
  "owner_disconnected",
  "start_abandoned",
  "other",
] as const;

/** An end reason the page names. */
export type EndReason = (typeof endReasons)[number];

/** How a finished meeting ended, when there is anything to say. */
export type MeetingEnding = {
  /** The error code shown, when the meeting carries an error. */
  code: number | null;
  /** Why the system ended the meeting, when it did. */
  reason: EndReason | null;
};

type EndingFields = Pick<
  Meeting,
  "status" | "error_code" | "error_message" | "auto_finalized_reason"
>;

function present(value: unknown): boolean {
  return (
    value !== undefined && value !== null && !(typeof value === "string" && value.trim() === "")
  );
}

/** The ending a finished meeting shows; null for a live one or one that simply ended. */
export function meetingEnding(meeting: EndingFields): MeetingEnding | null {
  if (!isFinishedStatus(meeting.status)) return null;
  const failed =
    meeting.status === meetingStatus.error ||
    present(meeting.error_code) ||
    present(meeting.error_message);
  const reason = present(meeting.auto_finalized_reason)
    ? (endReasons as readonly unknown[]).includes(meeting.auto_finalized_reason)
      ? (meeting.auto_finalized_reason as EndReason)
      : "other"
    : null;
  if (!failed && reason === null) return null;
  return { code: failed ? displayedErrorCode(meeting) : null, reason };
}

/** What the page knows when naming the meeting's state. */
export type StateFacts = {
  /** This tab's session is running. */
  live: boolean;
  recorderState: RecorderState;
  meeting: EndingFields;
};

/**
 * The state the page names: the session's while it runs; "failed" for a finished meeting that
 * failed (a start that failed ends "done" for the session, never "Completed" for the user); the
 * session's end when it just ended; else the meeting's status.
 */
export function shownStateLabel({ live, recorderState, meeting }: StateFacts): MeetingStateLabel {
  if (live) return stateLabel(recorderState);
  if (isFinishedStatus(meeting.status) && isFailedRecording(meeting)) return "failed";
  return stateLabel(recorderState === "done" ? "done" : meeting.status);
}

/** The label key of a session state, or of the meeting's status when no session runs. */
function stateLabel(state: string): MeetingStateLabel {
  if (state === "uploading") return "recording";
  const known: readonly string[] = [
    "connecting",
    "recording",
    "processing_audio",
    "transcribing",
    "paused",
    "finalizing",
    "done",
  ];
  if (state === "error") return "failed";
  return known.includes(state) ? (state as MeetingStateLabel) : "other";
}
