// Backend calls that open and close a live meeting around its recording session: the user's own
// active meeting, ending a meeting that never got going, and re-arming a scheduled meeting.
import type { Meeting } from "./meetingDetail";
import { rest } from "./rest";

/** The active meeting of the user, as far as the page needs it to name and link it. */
export type ActiveMeeting = {
  id: string;
  name?: string | null;
  project_id?: string | null;
  project_name?: string | null;
  status?: string | null;
  created_by?: string | null;
  live_operator_id?: string | null;
};

const recordingPath = (recordingId: string, rest: string) =>
  `/api/v1/recordings/${encodeURIComponent(recordingId)}${rest}`;

/** The meeting the user is running now, or null (the backend answers null or nothing). */
export async function fetchMyActiveMeeting(): Promise<ActiveMeeting | null> {
  const reply = await rest.get<unknown>("/api/v1/recordings/active/mine");
  const body = reply.data as Partial<ActiveMeeting> | null | undefined;
  return typeof body === "object" && body !== null && typeof body.id === "string"
    ? (body as ActiveMeeting)
    : null;
}

/** Closes a meeting now, whether or not its session got going; resolves to the ended meeting. */
export async function forceEndMeeting(recordingId: string): Promise<Meeting> {
  const reply = await rest.post<Meeting>(recordingPath(recordingId, "/force-end"));
  return reply.data;
}

/** Closes a scheduled meeting that has not started; resolves to the ended meeting. */
export async function endScheduledMeeting(recordingId: string): Promise<Meeting> {
  const reply = await rest.post<Meeting>(recordingPath(recordingId, "/end-scheduled"));
  return reply.data;
}

/** Re-arms a scheduled meeting without starting it; resolves to the updated meeting. */
export async function resumeScheduledMeeting(recordingId: string): Promise<Meeting> {
  const reply = await rest.post<Meeting>(recordingPath(recordingId, "/resume-scheduled"));
  return reply.data;
}

/**
 * Saves the details the user edited before resuming (the `setup` JSON, documents to remove, typed
 * and uploaded documents) in one multipart request; resolves to the updated meeting.
 */
export async function resumeMeetingWithSetup(
  recordingId: string,
  form: FormData,
): Promise<Meeting> {
  const reply = await rest.post<Meeting>(recordingPath(recordingId, "/resume-setup"), form);
  return reply.data;
}
