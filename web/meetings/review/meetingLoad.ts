// Loading the meeting page: one detail call with the transcript a finished meeting pages through
// (or all of it otherwise), and when that call fails, the same pieces one by one.
import { errorDetailCode, errorStatus } from "@/api/errors";
import {
  fetchMeetingDetail,
  fetchMeetingNotes,
  isFinishedStatus,
  type Meeting,
  type MeetingDetail,
  type StoredSegment,
} from "@/api/meetingDetail";
import { fetchMeeting } from "@/api/recordings";
import {
  fetchImportantSegments,
  fetchMeetingDocuments,
  fetchMeetingParticipants,
  fetchTranscriptPage,
  fetchTranscriptSpeakers,
  fetchWholeTranscript,
} from "@/api/transcriptPages";

/** A meeting that is over: its transcript is read page by page. */
export function isFinished(meeting: Pick<Meeting, "status">): boolean {
  return isFinishedStatus(meeting.status);
}

/**
 * The rows a finished meeting's view starts with: the detail's first page when the detail was
 * loaded for a finished meeting; null when it was loaded while the meeting ran, since its
 * transcript then lacks the rows of the session that ended since, and the view loads its own.
 */
export function finishedFirstRows(detail: MeetingDetail): StoredSegment[] | null {
  return isFinished(detail.recording) ? detail.transcript : null;
}

/** A refusal because the user is blocked from the meeting, which no other call would change. */
function isBlocked(error: unknown): boolean {
  return errorStatus(error) === 403 && errorDetailCode(error) === "participant_blocked";
}

async function loadPieces(recordingId: string): Promise<MeetingDetail> {
  const recording = (await fetchMeeting(recordingId)) as Meeting;
  const finished = isFinished(recording);
  const [transcript, notes, documents, participants, important, speakers] = await Promise.all([
    finished
      ? fetchTranscriptPage(recordingId, { newestFirst: false })
      : fetchWholeTranscript(recordingId),
    fetchMeetingNotes(recordingId),
    fetchMeetingDocuments(recordingId),
    fetchMeetingParticipants(recordingId),
    finished ? fetchImportantSegments(recordingId) : [],
    finished ? fetchTranscriptSpeakers(recordingId) : [],
  ]);
  return {
    recording,
    transcript,
    notes,
    documents,
    participants,
    important_transcript: important,
    transcript_speakers: speakers,
  };
}

/**
 * The meeting page's data. `known` is the meeting as the page last saw it; while it is unknown
 * the first page is asked for, since a finished meeting may be long, and a meeting that turns
 * out not to be finished gets its whole transcript after it. A failed detail call (other than a
 * blocked participant's) loads the pieces one by one; a failure there rejects.
 */
export async function loadMeetingDetail(
  recordingId: string,
  known: Pick<Meeting, "status"> | null,
): Promise<MeetingDetail> {
  const paged = known === null || isFinished(known);
  let detail: MeetingDetail;
  try {
    detail = await fetchMeetingDetail(recordingId, { paged });
  } catch (error) {
    if (isBlocked(error)) throw error;
    return loadPieces(recordingId);
  }
  if (!paged || isFinished(detail.recording)) return detail;
  return { ...detail, transcript: await fetchWholeTranscript(recordingId) };
}
