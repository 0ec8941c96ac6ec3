// The documents attached to a meeting.
import { rest } from "./rest";

/** A document the meeting's summary may draw on. */
export type MeetingDocument = { id: string; name: string };

/** The meeting's documents. */
export async function fetchMeetingDocuments(recordingId: string): Promise<MeetingDocument[]> {
  const reply = await rest.get(`/api/v1/recordings/${encodeURIComponent(recordingId)}/documents`);
  const body = reply.data as { items?: unknown } | unknown[];
  const list = Array.isArray(body) ? body : body?.items;
  return Array.isArray(list) ? (list as MeetingDocument[]) : [];
}
