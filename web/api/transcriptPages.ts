// Backend calls of a meeting's transcript review: pages of a finished meeting's transcript with
// their filters, the important rows and the speaker list, marking a row important and naming
// speakers; and the pieces the meeting page loads one by one when its detail call fails.
import type {
  Meeting,
  MeetingDocument,
  MeetingParticipant,
  MeetingSpeaker,
  StoredSegment,
} from "./meetingDetail";
import { rest } from "./rest";

/** Rows a page holds; a page of exactly this many means more may follow. */
export const TRANSCRIPT_PAGE_SIZE = 50;

/** The range fields a page may be narrowed by; a start of 0 is never sent. */
export type TranscriptRange = {
  start_index?: number;
  end_index?: number;
  /** Seconds from the meeting's start. */
  start_duration?: number;
  end_duration?: number;
  /** ISO times. */
  start_time?: string;
  end_time?: string;
};

/** What one page request asks for. */
export type TranscriptPageQuery = {
  newestFirst: boolean;
  /** The sequence at the loading end; none for the first page. */
  cursor?: number;
  /** Search text; blank searches nothing. */
  search?: string;
  /** One speaker; none or "all" for every speaker. */
  speaker?: string;
  range?: TranscriptRange | null;
};

const recordingPath = (recordingId: string, rest = "") =>
  `/api/v1/recordings/${encodeURIComponent(recordingId)}${rest}`;

function listOf<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

/** A list that the server sends bare or as `items`. */
function itemsOf<T>(body: unknown): T[] {
  return Array.isArray(body) ? (body as T[]) : listOf<T>((body as { items?: unknown })?.items);
}

function rangeParams(range: TranscriptRange): Record<string, string | number> {
  const params: Record<string, string | number> = {};
  for (const [field, value] of Object.entries(range)) {
    if (value === undefined || value === "") continue;
    if (field.startsWith("start_") && value === 0) continue;
    params[field] = value as string | number;
  }
  return params;
}

/** The query string of one page request. */
export function transcriptPageParams(query: TranscriptPageQuery): Record<string, string | number> {
  const params: Record<string, string | number> = {
    limit: TRANSCRIPT_PAGE_SIZE,
    order: query.newestFirst ? "desc" : "asc",
  };
  if (query.cursor !== undefined) {
    params[query.newestFirst ? "before_sequence" : "after_sequence"] = query.cursor;
  }
  const search = query.search?.trim() ?? "";
  if (search !== "") params.q = search;
  if (query.speaker !== undefined && query.speaker !== "" && query.speaker !== "all") {
    params.speaker = query.speaker;
  }
  return query.range ? { ...params, ...rangeParams(query.range) } : params;
}

/** One page of a finished meeting's transcript, in the order the server sends it. */
export async function fetchTranscriptPage(
  recordingId: string,
  query: TranscriptPageQuery,
): Promise<StoredSegment[]> {
  const reply = await rest.get(recordingPath(recordingId, "/transcript-segments/page"), {
    params: transcriptPageParams(query),
  });
  return itemsOf<StoredSegment>(reply.data);
}

/** The whole stored transcript of a meeting that is not finished. */
export async function fetchWholeTranscript(recordingId: string): Promise<StoredSegment[]> {
  const reply = await rest.get(recordingPath(recordingId, "/transcript-segments"));
  return itemsOf<StoredSegment>(reply.data);
}

/** The rows of a finished meeting marked important. */
export async function fetchImportantSegments(recordingId: string): Promise<StoredSegment[]> {
  const reply = await rest.get(recordingPath(recordingId, "/transcript-segments/important"));
  return itemsOf<StoredSegment>(reply.data);
}

/** A finished meeting's speakers; bare names are read as entries without label or count. */
export async function fetchTranscriptSpeakers(recordingId: string): Promise<MeetingSpeaker[]> {
  const reply = await rest.get(recordingPath(recordingId, "/transcript-segments/speakers"));
  return itemsOf<MeetingSpeaker | string>(reply.data).map((entry) =>
    typeof entry === "string" ? { speaker: entry } : entry,
  );
}

/** Sets or clears the important mark of the stored row `sequence`. */
export async function markSegmentImportant(
  recordingId: string,
  sequence: number,
  isImportant: boolean,
): Promise<void> {
  await rest.patch(recordingPath(recordingId, `/transcript-segments/${sequence}`), {
    is_important: isImportant,
  });
}

/** Saves the speakers' display names; resolves to the updated meeting. */
export async function saveSpeakerLabels(
  recordingId: string,
  labels: Record<string, string>,
): Promise<Meeting> {
  const reply = await rest.patch<Meeting>(recordingPath(recordingId, "/speaker-labels"), {
    speaker_labels: labels,
  });
  return reply.data;
}

/** The meeting's documents. */
export async function fetchMeetingDocuments(recordingId: string): Promise<MeetingDocument[]> {
  const reply = await rest.get(recordingPath(recordingId, "/documents"));
  return itemsOf<MeetingDocument>(reply.data);
}

/** The meeting's participants. */
export async function fetchMeetingParticipants(recordingId: string): Promise<MeetingParticipant[]> {
  const reply = await rest.get(recordingPath(recordingId, "/participants"));
  return itemsOf<MeetingParticipant>(reply.data);
}
