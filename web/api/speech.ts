// Wire types of the speech server's live sockets: the JSON frames in both directions, the
// transcript segment as the client keeps it, and the speech context sent with a meeting. Only the
// fields the client relies on are typed; every frame keeps whatever else the server sends.

/** One {key, value} pair of a speech context ("topic" or "domain"). */
export type SpeechContextPair = { key: string; value: string };

/** Hints for recognition, sent as `stt_context`. */
export type SpeechContext = {
  /** At most one "topic" and one "domain" pair. */
  general: SpeechContextPair[];
  /** A free note; absent when blank. */
  text?: string;
};

/** The topics a speech context can name; "Other" names none. */
export const speechTopics = [
  "Meeting",
  "Online Class",
  "Webinar",
  "Job Interview",
  "Customer Support",
  "Presentation",
  "Movie",
  "Other",
] as const;

/** The domains a speech context can name; "Other" names none. */
export const speechDomains = [
  "Information Technology (IT)",
  "Software Engineering",
  "Artificial Intelligence (AI)",
  "Healthcare / Medical",
  "Finance & Banking",
  "E-commerce",
  "Digital Marketing",
  "Education",
  "Entertainment",
  "Sports",
  "Travel & Tourism",
  "Food & Beverage (F&B)",
  "Consumer Electronics",
  "Automotive",
  "Manufacturing",
  "Real Estate",
  "Legal",
  "Other",
] as const;

export type SpeechTopic = (typeof speechTopics)[number];
export type SpeechDomain = (typeof speechDomains)[number];

/** A stored topic or domain as a form offers it: one of `list`, else "Other". */
export function listedOrOther<T extends string>(list: readonly T[], stored: unknown): T | "Other" {
  return typeof stored === "string" && (list as readonly string[]).includes(stored)
    ? (stored as T)
    : "Other";
}

/** Translation modes of a live meeting. */
export type TranslationMode = "one_way" | "two_way";

// ---------------------------------------------------------------------------------------------
// Server to client

/** Any frame from the server: a JSON object with a `type`. */
export type ServerFrame = { type: string; [field: string]: unknown };

/** The fields of "partial_segment" and "segment" frames (and of each entry of a segment list). */
export type SegmentFields = {
  id?: unknown;
  item_id?: unknown;
  segment_id?: unknown;
  created_at?: unknown;
  speaker?: unknown;
  text?: unknown;
  start?: unknown;
  end?: unknown;
  translation_text?: unknown;
  translation_language?: unknown;
  source_language?: unknown;
  language?: unknown;
  translation_is_final?: unknown;
  translation_pending?: unknown;
  translation_draft?: unknown;
  recording_id?: unknown;
  live_session_id?: unknown;
  [field: string]: unknown;
};

/** "partial_segment" or "segment". */
export type SegmentFrame = ServerFrame & SegmentFields & { type: "partial_segment" | "segment" };

/** "speakers_update": every final, relabelled. */
export type SpeakersUpdateFrame = ServerFrame & { type: "speakers_update"; segments?: unknown };

/** "ready" on the owner socket: ends the handshake. */
export type OwnerReadyFrame = ServerFrame & {
  type: "ready";
  recording_id?: unknown;
  live_session_id?: unknown;
  attached?: unknown;
  paused?: unknown;
  reconnect_grace_seconds?: unknown;
  duration?: unknown;
  segments?: unknown;
  /** The spoken-translation runtime; handled by the playback engine. */
  tts?: unknown;
  resume_trace?: unknown;
};

/** "ready" on the viewer socket. */
export type ViewerReadyFrame = ServerFrame & {
  type: "ready";
  recording_id?: unknown;
  live_session_id?: unknown;
  meeting?: unknown;
  segments?: unknown;
  participants?: unknown;
  notes?: unknown;
  recording_state?: unknown;
  duration?: unknown;
  live_owner_connected?: unknown;
  scheduled?: unknown;
};

/** "recording_state": the host's state and the meeting's recorded duration. */
export type RecordingStateFrame = ServerFrame & {
  type: "recording_state";
  state?: unknown;
  duration?: unknown;
  created_at?: unknown;
};

/** "done": the meeting is over. */
export type DoneFrame = ServerFrame & {
  type: "done";
  recording_id?: unknown;
  status?: unknown;
  error_code?: unknown;
  auto_finalized_reason?: unknown;
  duration?: unknown;
};

/** "superseded": another tab took the meeting over. */
export type SupersededFrame = ServerFrame & { type: "superseded"; live_session_id?: unknown };

/** "error" and "warning". */
export type ProblemFrame = ServerFrame & {
  type: "error" | "warning";
  error_code?: unknown;
  message?: unknown;
};

/** "owner_connection": whether the meeting's owner is connected. */
export type OwnerConnectionFrame = ServerFrame & {
  type: "owner_connection";
  live_owner_connected?: unknown;
  live_session_id?: unknown;
  recording_state?: unknown;
  duration?: unknown;
};

/** A note of the meeting as the viewer's ready frame and "note_created" carry it. */
export type LiveNote = {
  id?: unknown;
  content?: unknown;
  elapsed_seconds?: unknown;
  created_at?: unknown;
  [field: string]: unknown;
};

/**
 * Reads one text message of a socket: the frame, or null when the text is not JSON or not an
 * object with a string `type` (such messages are ignored).
 */
export function parseServerFrame(text: unknown): ServerFrame | null {
  if (typeof text !== "string") return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  return typeof (value as { type?: unknown }).type === "string" ? (value as ServerFrame) : null;
}

// ---------------------------------------------------------------------------------------------
// Client to server

/** Settings sent by "reconfigure"; the optional ones only when given. */
export type ReconfigureFrame = {
  type: "reconfigure";
  translation_mode: TranslationMode;
  translation_language: string | null;
  translation_language_a: string | null;
  translation_language_b: string | null;
  speech_languages: string[];
  deep_translation?: boolean | null;
  stt_context?: SpeechContext | null;
  soniox_max_endpoint_delay_ms?: number | null;
  soniox_endpoint_sensitivity?: number | null;
  soniox_endpoint_latency_adjustment_level?: number | null;
};

/** Every JSON frame the client sends. */
export type ClientFrame =
  | { type: "ping" }
  | { type: "audio_stats"; frames: number; bytes: number }
  | { type: "auth_refresh"; token: string }
  | { type: "pause" }
  | { type: "resume" }
  | { type: "stop" }
  | ReconfigureFrame
  | { type: "audio_source_changed"; generation: string }
  | { type: "capture_probe"; message: string }
  | {
      type: "tts_overlap";
      segment_id: string;
      tts_context_state: string;
      audio_session_type: string;
    }
  | { type: "note_create"; content: string; elapsed_seconds: number }
  | { type: "participant_moderate"; participant_id: string; action: string }
  | { type: "summary_updated"; text: string; updated_at: string; language: string };

// ---------------------------------------------------------------------------------------------
// The client's model

/** A transcript segment as the client keeps it, built from a segment frame. */
export type TranscriptSegment = {
  id: string;
  /** The id its stored row gets, when the frame names it (`segment_id`). */
  segmentId?: string;
  /** The first creation time seen for this segment during the page's life. */
  createdAt: string;
  speaker: string;
  text: string;
  /** Seconds from the meeting's start. */
  start: number;
  end: number;
  isFinal: boolean;
  translationText?: string;
  translationLanguage?: string;
  /** Owner socket only. */
  sourceLanguage?: string;
  translationIsFinal: boolean;
  translationPending: boolean;
  translationDraft?: string;
};

/** A session's transcript: finals unique by id in arrival order, and at most one partial. */
export type LiveTranscript = {
  finals: TranscriptSegment[];
  partials: TranscriptSegment[];
};
