// Creating a live meeting: a JSON request, or a multipart one when documents go with it.
import type { Meeting } from "./meetingDetail";
import type { ClientDescription } from "./recordingSession";
import { rest } from "./rest";
import type { SpeechContext, TranslationMode } from "./speech";

/** The fields of a new live meeting. */
export type MeetingCreateFields = {
  project_id: string;
  name: string;
  live_meeting: true;
  scheduled: boolean;
  allowed_member_ids: string[];
  client_metadata: ClientDescription;
  stt_context: SpeechContext | null;
  audio_source_mode: string;
  audio_input_device_id: string | null;
  audio_input_device_label: string | null;
  speech_languages: string[];
  enable_translation: boolean;
  translation_mode: TranslationMode;
  translation_language: string | null;
  translation_language_a: string | null;
  translation_language_b: string | null;
  deep_translation: boolean;
  summary_language: string;
  soniox_max_endpoint_delay_ms: number | null;
  soniox_endpoint_sensitivity: number | null;
  soniox_endpoint_latency_adjustment_level: number | null;
  tts_enabled: boolean;
};

/** A document typed into the form. */
export type TextDocument = { name: string; content: string };

/** What goes with a meeting: uploaded files, typed texts and documents of the project. */
export type MeetingDocuments = {
  files: File[];
  textDocuments: TextDocument[];
  projectDocumentIds: string[];
};

/** Whether any document goes with the meeting. */
export function hasDocuments(documents: MeetingDocuments): boolean {
  return (
    documents.files.length > 0 ||
    documents.textDocuments.length > 0 ||
    documents.projectDocumentIds.length > 0
  );
}

/** One form value: booleans as "true"/"false", objects and lists as JSON, texts as they are. */
function partValue(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "boolean" || typeof value === "number") return String(value);
  return JSON.stringify(value);
}

/**
 * The multipart body of a meeting with documents. Unset (null) fields are left out; each speech
 * language, project document and file is a part of its own.
 */
export function meetingCreationForm(
  fields: MeetingCreateFields,
  documents: MeetingDocuments,
): FormData {
  const form = new FormData();
  for (const [name, value] of Object.entries(fields)) {
    if (value === null || value === undefined || name === "speech_languages") continue;
    form.append(name, partValue(value));
  }
  for (const language of fields.speech_languages) form.append("speech_languages", language);
  form.append("meeting_text_documents", JSON.stringify(documents.textDocuments));
  for (const id of documents.projectDocumentIds) form.append("source_project_document_ids", id);
  for (const file of documents.files) form.append("document_files", file, file.name);
  return form;
}

/** Creates a meeting without documents; resolves to the new meeting. */
export async function createMeeting(fields: MeetingCreateFields): Promise<Meeting> {
  const reply = await rest.post<Meeting>("/api/v1/recordings", fields);
  return reply.data;
}

/** Creates a meeting with its documents; resolves to the new meeting. */
export async function createMeetingWithDocuments(
  fields: MeetingCreateFields,
  documents: MeetingDocuments,
): Promise<Meeting> {
  const reply = await rest.post<Meeting>(
    "/api/v1/recordings/with-documents",
    meetingCreationForm(fields, documents),
  );
  return reply.data;
}
