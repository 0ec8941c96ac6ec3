// What the "Resume meeting" dialog changed and how the resume saves it: when only the audio and
// languages changed, the plain audio settings; when the details (name, scheduling, documents)
// changed too, the meeting's whole set-up as one multipart request.
import type { AudioSettings, Meeting } from "@/api/meetingDetail";
import type { AudioSourceMode } from "../audio/captureMode";
import { initialMeetingForm, meetingDocuments, type MeetingForm } from "../create/meetingForm";
import { clampEndpointTuning } from "../setup/endpointTuning";
import type { MeetingSetup } from "../setup/meetingSetup";

/** The page's set-up without its time stamp. */
export type PageSetup = Omit<MeetingSetup, "savedAt">;

/** The meeting fields the dialog starts from and compares with. */
export type EditedMeeting = Pick<Meeting, "id" | "name"> & {
  scheduled?: boolean | null;
  meeting_mode?: string | null;
  allowed_member_ids?: string[] | null;
};

/** What the dialog holds: the creation form's fields and the stored documents to remove. */
export type ResumeEdits = { form: MeetingForm; removedDocumentIds: string[] };

function captureMode(mode: string): AudioSourceMode {
  return mode === "input_plus_shared" ? "input_plus_shared" : "input_only";
}

/** The dialog as it opens: the meeting's name and scheduling, the page's audio and languages. */
export function resumeEditsOf(meeting: EditedMeeting, setup: PageSetup): ResumeEdits {
  const blank = initialMeetingForm({}, clampEndpointTuning(null), null, {
    translation: false,
    deepTranslation: false,
    recognitionLanguages: null,
  });
  return {
    form: {
      ...blank,
      name: meeting.name,
      scheduled: meeting.scheduled === true,
      speechLanguages: [...setup.speechLanguages],
      summaryLanguage: setup.summaryLanguage ?? blank.summaryLanguage,
      translationEnabled: setup.enableTranslation,
      translationMode: setup.translationMode,
      audioSourceMode: captureMode(setup.audioSourceMode),
      audioInputDeviceId: setup.audioInputDeviceId ?? "",
      audioInputDeviceLabel: setup.audioInputDeviceLabel ?? "",
    },
    removedDocumentIds: [],
  };
}

/** The page's set-up with the dialog's audio and languages; unchanged without edits. */
export function editedSetup(setup: PageSetup, edits: ResumeEdits | null): PageSetup {
  if (edits === null) return setup;
  const { form } = edits;
  const next: PageSetup = {
    ...setup,
    audioSourceMode: form.audioSourceMode,
    speechLanguages: form.speechLanguages,
    summaryLanguage: form.summaryLanguage,
  };
  // "" is the default input device, which the set-up leaves out.
  if (form.audioInputDeviceId) next.audioInputDeviceId = form.audioInputDeviceId;
  else delete next.audioInputDeviceId;
  if (form.audioInputDeviceId && form.audioInputDeviceLabel) {
    next.audioInputDeviceLabel = form.audioInputDeviceLabel;
  } else delete next.audioInputDeviceLabel;
  return next;
}

/** Whether the meeting's details changed, not only its audio and languages. */
export function detailsEdited(meeting: EditedMeeting, edits: ResumeEdits): boolean {
  const { form } = edits;
  const documents = meetingDocuments(form);
  return (
    (form.name.trim() !== "" && form.name.trim() !== meeting.name) ||
    form.scheduled !== (meeting.scheduled === true) ||
    edits.removedDocumentIds.length > 0 ||
    documents.textDocuments.length > 0 ||
    documents.files.length > 0
  );
}

/** The multipart body of a resume with edited details. */
export function resumeSetupForm(
  meeting: EditedMeeting,
  edits: ResumeEdits,
  settings: AudioSettings,
): FormData {
  const { form } = edits;
  const documents = meetingDocuments(form);
  const setup = {
    name: form.name.trim() || meeting.name,
    meeting_mode: meeting.meeting_mode ?? "owner_recording",
    scheduled: form.scheduled,
    audio_settings: settings,
    ...(meeting.allowed_member_ids ? { allowed_member_ids: meeting.allowed_member_ids } : {}),
  };
  const body = new FormData();
  body.append("setup", JSON.stringify(setup));
  body.append("remove_document_ids", JSON.stringify(edits.removedDocumentIds));
  body.append("meeting_text_documents", JSON.stringify(documents.textDocuments));
  for (const id of documents.projectDocumentIds) body.append("source_project_document_ids", id);
  for (const file of documents.files) body.append("document_files", file, file.name);
  return body;
}

/** The call a resume saves its settings with. */
export type ResumeSettingsCall =
  { kind: "audioSettings"; settings: AudioSettings } | { kind: "resumeSetup"; form: FormData };

/** Which call saves the dialog's edits, with what; `settings` already hold the edited audio. */
export function resumeSettingsCall(
  meeting: EditedMeeting,
  edits: ResumeEdits,
  settings: AudioSettings,
): ResumeSettingsCall {
  return detailsEdited(meeting, edits)
    ? { kind: "resumeSetup", form: resumeSetupForm(meeting, edits, settings) }
    : { kind: "audioSettings", settings };
}
