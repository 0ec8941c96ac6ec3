// Whether the meeting page starts a meeting by itself when it opens it: a meeting just created with
// automatic start, or a live meeting whose page was reloaded. A meeting recorded by another tab or
// device is offered for takeover instead, and a meeting the user just ended is left alone.
import { isFinishedStatus, meetingStatus, type MeetingStatus } from "@/api/meetingDetail";
import { readItem } from "@/lib/storage";
import { liveSessionKey } from "../recording/liveSessionStorage";
import { readMeetingSetup, stopRecentlyRequested } from "./meetingSetup";

/** The meeting fields the decision reads. */
export type AutoStartMeeting = {
  id: string;
  status: MeetingStatus;
  created_by?: string | null;
  live_operator_id?: string | null;
  audio_source_mode?: string | null;
  live_owner_active?: boolean | null;
  live_owner_session_id?: string | null;
};

/** What the page does on opening a meeting. */
export type AutoStartDecision = "start" | "resume" | "offerTakeover" | "none";

/** The fields that name who runs a meeting; any status text, as other records carry one too. */
export type OperatorFields = {
  status?: string | null;
  created_by?: string | null;
  live_operator_id?: string | null;
};

/** The user who runs the meeting: the live operator while it is pending or live, else its creator. */
export function meetingOperatorId(meeting: OperatorFields): string | null {
  const live =
    meeting.status === meetingStatus.pending || meeting.status === meetingStatus.uploading;
  if (live && meeting.live_operator_id) return meeting.live_operator_id;
  return meeting.created_by ?? null;
}

/** The facts of this page and tab the decision depends on besides the meeting. */
export type AutoStartContext = {
  userId: string;
  /** The page already started (or tried to start) this meeting. */
  startedByPage: boolean;
  /** A session of this page is live already. */
  sessionLive: boolean;
  /** The page only watches the meeting, even when the user runs it. */
  observe?: boolean;
  now?: number;
};

/** Decides what the page does with the meeting it just loaded. */
export function decideAutoStart(
  meeting: AutoStartMeeting,
  context: AutoStartContext,
): AutoStartDecision {
  if (meetingOperatorId(meeting) !== context.userId || context.observe) return "none";
  if (isFinishedStatus(meeting.status)) return "none";
  if (meeting.audio_source_mode === "file_upload") return "none";
  if (context.sessionLive || context.startedByPage) return "none";
  if (
    meeting.live_owner_active &&
    readItem(liveSessionKey(meeting.id), "session") !== meeting.live_owner_session_id
  ) {
    return "offerTakeover";
  }
  if (readMeetingSetup(meeting.id)?.autoStart) return "start";
  if (
    meeting.status === meetingStatus.uploading &&
    !stopRecentlyRequested(meeting.id, context.now)
  ) {
    return "resume";
  }
  return "none";
}
