// The user's meeting that is still running somewhere, if any.
import type { MeetingRow } from "./recordings";
import { rest } from "./rest";

/** A running meeting as the backend reports it. */
export type RunningMeeting = MeetingRow & { meeting_mode?: string | null };

/** The user's running meeting, or null; the service answers an empty body or null when none runs. */
export async function fetchCurrentMeeting(): Promise<RunningMeeting | null> {
  const reply = await rest.get<unknown>("/api/v1/recordings/active/current");
  const body = reply.data;
  if (typeof body !== "object" || body === null || Array.isArray(body)) return null;
  const meeting = body as RunningMeeting;
  return typeof meeting.id === "string" && meeting.id !== "" ? meeting : null;
}
