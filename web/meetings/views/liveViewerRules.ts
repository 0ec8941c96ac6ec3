// When the meeting page follows a live meeting over the viewer socket, and how what arrives there
// becomes the page's notes, summary and finished meeting.
import {
  meetingStatus,
  meetingStatusOf,
  type Meeting,
  type MeetingStatus,
  type MeetingNote,
} from "@/api/meetingDetail";
import type { DoneFrame, LiveNote, ServerFrame } from "@/api/speech";
import type { AccessDecision } from "../stream/viewerSocket";
import { blockedParticipantCode } from "./blockedMeeting";
import type { PublishedSummary } from "../summary/useMeetingSummary";

/** What the page knows when deciding whether to follow the meeting. */
export type FollowFacts = {
  status: MeetingStatus;
  /** The user runs this meeting (and does not merely watch it). */
  operates: boolean;
  /** The tab chose not to take the meeting over, or was superseded by another one. */
  readOnly: boolean;
  /** This tab's own session is running (a takeover has started). */
  sessionLive: boolean;
};

/** A live meeting that this tab does not operate is followed as any other member sees it. */
export function followsLiveMeeting({ status, operates, readOnly, sessionLive }: FollowFacts) {
  return status === meetingStatus.uploading && !sessionLive && (!operates || readOnly);
}

/** Why the server keeps this user out of the meeting. */
export type ViewerRefusal = "blocked" | "observeForbidden";

/** The refusal a REST answer's `detail.code` stands for, else null. */
export function refusalOfCode(code: string | null): ViewerRefusal | null {
  if (code === blockedParticipantCode) return "blocked";
  if (code === "observe_forbidden") return "observeForbidden";
  return null;
}

/** What the page knows when deciding whether to open the viewer socket at all. */
export type ViewerFacts = FollowFacts & { scheduled: boolean };

/**
 * The viewer socket is open while the meeting is followed, and for a scheduled meeting that has not
 * started (for its operator too, to learn when it starts). A refused user never gets this far: the
 * page shows the refusal instead of the meeting.
 */
export function opensViewer(facts: ViewerFacts): boolean {
  if (facts.sessionLive) return false;
  return followsLiveMeeting(facts) || (facts.scheduled && facts.status === meetingStatus.pending);
}

const text = (value: unknown): string | null => (typeof value === "string" ? value : null);
const idOf = (value: unknown): string | null =>
  typeof value === "number" && Number.isFinite(value) ? String(value) : text(value);

/** A note as the socket carries it, in the page's form; null when it has no id or content. */
export function noteFromLive(note: LiveNote): MeetingNote | null {
  const id = idOf(note.id);
  const content = text(note.content);
  if (id === null || content === null) return null;
  const elapsed = note.elapsed_seconds;
  return {
    id,
    content,
    elapsed_seconds: typeof elapsed === "number" && Number.isFinite(elapsed) ? elapsed : null,
    created_at: text(note.created_at) ?? "",
    created_by: idOf(note.created_by) ?? idOf(note.author_id) ?? "",
    author_name: text(note.author_name),
  };
}

/** The page's notes with the live ones added; a live note replaces a loaded one with its id. */
export function mergeNotes(loaded: MeetingNote[], live: MeetingNote[]): MeetingNote[] {
  const byId = new Map(loaded.map((note) => [note.id, note]));
  for (const note of live) byId.set(note.id, note);
  return [...byId.values()];
}

/** The summary a "summary_update" frame carries; null for other frames or one without text. */
export function summaryFromFrame(frame: ServerFrame): PublishedSummary | null {
  if (frame.type !== "summary_update") return null;
  const summary = text(frame.text);
  if (summary === null) return null;
  return { text: summary, language: text(frame.language), updatedAt: text(frame.updated_at) };
}

/** The note a "note_created" frame carries, in the page's form. */
export function noteFromFrame(frame: ServerFrame): MeetingNote | null {
  if (frame.type !== "note_created" || typeof frame.note !== "object" || frame.note === null) {
    return null;
  }
  return noteFromLive(frame.note as LiveNote);
}

/** The page's copy of a meeting that the viewer's "done" frame ended. */
export function endedMeetingFields(frame: DoneFrame): Partial<Meeting> {
  const fields: Partial<Meeting> = { status: meetingStatusOf(frame.status) ?? meetingStatus.done };
  if (typeof frame.error_code === "number") fields.error_code = frame.error_code;
  if (typeof frame.duration === "number" && Number.isFinite(frame.duration)) {
    fields.duration_seconds = frame.duration;
  }
  return fields;
}

/**
 * After the server refused the viewer without saying why, what a fresh look at the recording
 * decides: a blocked user is blocked; refused access or a missing meeting stops; anything else
 * (the recording loads, the network failed) tries again.
 */
export function accessAfterRefusal(status: number | null, code: string | null): AccessDecision {
  if (code === blockedParticipantCode) return "blocked";
  if (status === 401 || status === 403 || status === 404) return "stop";
  return "retry";
}
