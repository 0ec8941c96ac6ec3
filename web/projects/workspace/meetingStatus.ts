// How a meeting's stored state is shown in the meetings tab.
import type { MeetingRow } from "@/api/recordings";

/** The statuses the meetings tab shows, in the order its filter lists them. */
export const meetingStatuses = [
  "not_started",
  "waiting",
  "in_meeting",
  "processing",
  "done",
  "error",
] as const;

/** One shown status. */
export type MeetingStatus = (typeof meetingStatuses)[number];

const processingStatuses = new Set([
  "processing",
  "processing_audio",
  "diarizing",
  "transcribing",
  "merging",
  "optimizing",
  "generating",
]);

// The server's words for a meeting that is being recorded now.
const liveStatuses = new Set(["recording", "uploading", "live", "in_progress"]);

/** The status shown for one meeting. */
export function meetingStatusOf(meeting: MeetingRow): MeetingStatus {
  const status = typeof meeting.status === "string" ? meeting.status : "";
  if (status === "done") return "done";
  if (status === "error") return "error";
  if (processingStatuses.has(status)) return "processing";
  if (meeting.source_type === "file" || meeting.source_type === "upload") return "processing";
  if (meeting.live_owner_active === true || liveStatuses.has(status)) return "in_meeting";
  if (meeting.scheduled === true && !meeting.started_at) return "not_started";
  return "waiting";
}

/** Whether a meeting's status can still change by itself (and is worth refreshing). */
export function isSettled(meeting: MeetingRow): boolean {
  const shown = meetingStatusOf(meeting);
  return shown === "done" || shown === "error";
}
