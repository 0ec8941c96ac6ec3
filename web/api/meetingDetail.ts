// Backend calls of the meeting page: the meeting with its transcript and notes in one read, and
// notes added over REST when no live socket can carry them.
import type { MeetingRow } from "./recordings";
import { rest } from "./rest";
import type { SpeechContext } from "./speech";

/** A meeting's status as the service names it ("uploading" is a live meeting). */
export const meetingStatus = {
  pending: "pending",
  uploading: "uploading",
  processing: "processing",
  processingAudio: "processing_audio",
  transcribing: "transcribing",
  done: "done",
  error: "error",
} as const;

/** One of the statuses the service sends. */
export type MeetingStatus = (typeof meetingStatus)[keyof typeof meetingStatus];

const statuses: ReadonlySet<unknown> = new Set(Object.values(meetingStatus));

/** `value` when it is a status the service sends, else null. */
export function meetingStatusOf(value: unknown): MeetingStatus | null {
  return statuses.has(value) ? (value as MeetingStatus) : null;
}

/** Whether a meeting with `status` has ended, well ("done") or not ("error"). */
export function isFinishedStatus(
  status: unknown,
): status is typeof meetingStatus.done | typeof meetingStatus.error {
  return status === meetingStatus.done || status === meetingStatus.error;
}

/** The meeting record fields the meeting page reads besides those of a list row. */
export type Meeting = MeetingRow & {
  project_id: string;
  name: string;
  status: MeetingStatus;
  live_operator_id?: string | null;
  live_owner_session_id?: string | null;
  audio_source_mode?: string | null;
  audio_input_device_id?: string | null;
  audio_input_device_label?: string | null;
  /** The languages the meeting was last started with. */
  speech_languages?: string[] | null;
  speaker_labels?: Record<string, string> | null;
  error_message?: string | null;
  auto_finalized_reason?: string | null;
  summary_language?: string | null;
  meeting_summary?: string | null;
  meeting_summary_language?: string | null;
  meeting_summary_cursor_sequence?: number | null;
  meeting_summary_cycle_started_at?: string | null;
  meeting_summary_reset_pending?: boolean | null;
  last_summary_at?: string | null;
  auto_summary_enabled?: boolean | null;
  share_enabled?: boolean | null;
  share_token?: string | null;
  share_auto_accept?: boolean | null;
};

/** A stored transcript row; `sequence` counts from 0 in order of speech. */
export type StoredSegment = {
  id: string;
  sequence: number;
  recording_id?: string;
  speaker: string;
  text: string;
  start: number;
  end: number;
  translation_text?: string | null;
  translation_language?: string | null;
  is_important?: boolean;
  is_final?: boolean;
  created_at?: string;
};

/** A meeting note. */
export type MeetingNote = {
  id: string;
  content: string;
  elapsed_seconds: number | null;
  created_at: string;
  created_by: string;
  author_name?: string | null;
};

/** A document attached to a meeting. */
export type MeetingDocument = {
  id: string;
  name: string;
  mime?: string;
  size_bytes?: number;
  created_at?: string;
};

/** A meeting participant (the host, its operator, the share link's guests). */
export type MeetingParticipant = {
  id: string;
  display_name?: string | null;
  role?: string;
  status?: string;
};

/** An entry of a finished meeting's speaker list. */
export type MeetingSpeaker = { speaker: string; label?: string | null; count?: number };

/** What the page loads first. */
export type MeetingDetail = {
  recording: Meeting;
  transcript: StoredSegment[];
  notes: MeetingNote[];
  /** A finished meeting's important rows. */
  important_transcript: StoredSegment[];
  /** A finished meeting's speakers. */
  transcript_speakers: MeetingSpeaker[];
  documents: MeetingDocument[];
  participants: MeetingParticipant[];
};

/** How the transcript comes with the detail: a finished meeting's first page, else all of it. */
export type MeetingDetailOptions = { paged?: boolean; newestFirst?: boolean };

const recordingPath = (recordingId: string, rest = "") =>
  `/api/v1/recordings/${encodeURIComponent(recordingId)}${rest}`;

function listOf<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

/**
 * The meeting with its stored transcript (the first page of 50 rows when `paged`, else all of it),
 * its notes, important rows, speakers, documents and participants.
 */
export async function fetchMeetingDetail(
  recordingId: string,
  { paged = false, newestFirst = false }: MeetingDetailOptions = {},
): Promise<MeetingDetail> {
  const reply = await rest.get<Record<string, unknown>>(recordingPath(recordingId, "/detail"), {
    params: paged
      ? { transcript: "page", limit: 50, order: newestFirst ? "desc" : "asc" }
      : { transcript: "all" },
  });
  return {
    recording: reply.data.recording as Meeting,
    transcript: listOf<StoredSegment>(reply.data.transcript),
    notes: listOf<MeetingNote>(reply.data.notes),
    important_transcript: listOf<StoredSegment>(reply.data.important_transcript),
    transcript_speakers: listOf<MeetingSpeaker>(reply.data.transcript_speakers),
    documents: listOf<MeetingDocument>(reply.data.documents),
    participants: listOf<MeetingParticipant>(reply.data.participants),
  };
}

/** Adds a note at `elapsedSeconds` into the meeting. */
export async function addMeetingNote(
  recordingId: string,
  content: string,
  elapsedSeconds: number | null,
): Promise<MeetingNote> {
  const reply = await rest.post<MeetingNote>(recordingPath(recordingId, "/notes"), {
    content,
    elapsed_seconds: elapsedSeconds,
  });
  return reply.data;
}

/** The audio and language set-up a meeting starts with. */
export type AudioSettings = {
  audio_source_mode: string;
  audio_input_device_id: string | null;
  audio_input_device_label: string | null;
  speech_languages: string[];
  stt_context: SpeechContext | null;
  enable_translation: boolean;
  translation_mode: string;
  translation_language: string | null;
  translation_language_a: string | null;
  translation_language_b: string | null;
  deep_translation: boolean;
  summary_language?: string;
  soniox_max_endpoint_delay_ms: number | null;
  soniox_endpoint_sensitivity: number | null;
  soniox_endpoint_latency_adjustment_level: number | null;
  tts_enabled: boolean;
};

/** Saves the set-up a meeting is about to start with; resolves to the updated meeting. */
export async function saveAudioSettings(
  recordingId: string,
  settings: AudioSettings,
  signal: AbortSignal,
): Promise<Meeting> {
  const reply = await rest.patch<Meeting>(recordingPath(recordingId, "/audio-settings"), settings, {
    signal,
    timeout: 30_000,
  });
  return reply.data;
}

/** The meeting's notes. */
export async function fetchMeetingNotes(recordingId: string): Promise<MeetingNote[]> {
  const reply = await rest.get(recordingPath(recordingId, "/notes"));
  const body = reply.data as { items?: unknown } | unknown[];
  return listOf<MeetingNote>(Array.isArray(body) ? body : body?.items);
}
