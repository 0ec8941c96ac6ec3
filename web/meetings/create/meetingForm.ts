// The "Create meeting" form's rules: its defaults, what it refuses before any request, the request
// it sends, and what it leaves behind for the meeting page and the next form.
import type { MeetingCreateFields, MeetingDocuments, TextDocument } from "@/api/meetingCreate";
import type { ClientDescription } from "@/api/recordingSession";
import type { TranslationMode } from "@/api/speech";
import type { AudioSourceMode } from "../audio/captureMode";
import {
  buildSpeechContext,
  readSpeechContext,
  type SpeechContextChoice,
} from "../recording/speechContext";
import type { EndpointTuning } from "../setup/endpointTuning";
import type { LanguagePrefs } from "../setup/languagePrefs";
import type { MeetingSetup } from "../setup/meetingSetup";
import { initialSpeechLanguages } from "../setup/speechLanguages";

/** Everything the form holds. */
export type MeetingForm = {
  name: string;
  scheduled: boolean;
  textDocuments: TextDocument[];
  files: File[];
  speechLanguages: string[];
  summaryLanguage: string;
  translationEnabled: boolean;
  translationMode: TranslationMode;
  translationLanguage: string;
  translationLanguageA: string;
  translationLanguageB: string;
  /** The user's deep translation choice, kept even where it is not offered. */
  deepTranslation: boolean;
  /** The account may use deep translation. */
  deepTranslationOffered: boolean;
  /** The spoken languages the service recognises; null when it does not say. */
  recognitionLanguages: string[] | null;
  ttsEnabled: boolean;
  tuning: EndpointTuning;
  speechContext: SpeechContextChoice;
  audioSourceMode: AudioSourceMode;
  /** "" for the default input device. */
  audioInputDeviceId: string;
  audioInputDeviceLabel: string;
};

/** The project's default speech context, as its record carries it. */
export type ProjectMeetingContext = {
  topic: string | null;
  domain: string | null;
  note: string | null;
};

/** What the server and the account offer the form. */
export type FormOffers = {
  translation: boolean;
  deepTranslation: boolean;
  recognitionLanguages: string[] | null;
};

/** Whether the signed-in account may use deep translation; an account that does not say may not. */
export function deepTranslationAvailable(account: Record<string, unknown> | null): boolean {
  const deep = account?.deep_translation;
  return (
    typeof deep === "object" && deep !== null && "available" in deep && deep.available === true
  );
}

/**
 * The form as it opens: the user's last language choices and tuning, the project's context.
 * Where the server offers no translation, translation starts off whatever was remembered; spoken
 * languages it cannot recognise are not chosen for the user.
 */
export function initialMeetingForm(
  prefs: LanguagePrefs,
  tuning: EndpointTuning,
  context: ProjectMeetingContext | null,
  offers: FormOffers,
): MeetingForm {
  const pairs = [
    ...(context?.topic ? [{ key: "topic", value: context.topic }] : []),
    ...(context?.domain ? [{ key: "domain", value: context.domain }] : []),
  ];
  return {
    name: "",
    scheduled: false,
    textDocuments: [],
    files: [],
    speechLanguages: initialSpeechLanguages(
      prefs.speechLanguages ?? null,
      offers.recognitionLanguages,
    ),
    summaryLanguage: prefs.summaryLanguage ?? "ui",
    translationEnabled: offers.translation && (prefs.translationEnabled ?? false),
    translationMode: prefs.translationMode ?? "one_way",
    translationLanguage: prefs.translationLanguage ?? "en",
    translationLanguageA: prefs.translationLanguageA ?? "en",
    translationLanguageB: prefs.translationLanguageB ?? "vi",
    deepTranslation: prefs.deepTranslation ?? true,
    deepTranslationOffered: offers.deepTranslation,
    recognitionLanguages: offers.recognitionLanguages,
    ttsEnabled: prefs.ttsEnabled ?? false,
    tuning,
    speechContext: readSpeechContext({ general: pairs, text: context?.note ?? "" }),
    audioSourceMode: "input_only",
    audioInputDeviceId: "",
    audioInputDeviceLabel: "",
  };
}

/** Why the form refuses to send. */
export type MeetingRefusal = "instantBlocked" | "sameLanguages" | "incompleteDocument";

const isBlank = (text: string) => text.trim() === "";

/**
 * The first reason not to send the form, or null. `otherMeetingOpen` says whether another instant
 * meeting is open in the workspace; a meeting scheduled ahead is still allowed then.
 */
export function meetingRefusal(
  form: MeetingForm,
  otherMeetingOpen: boolean,
): MeetingRefusal | null {
  if (otherMeetingOpen && !form.scheduled) return "instantBlocked";
  if (
    form.translationEnabled &&
    form.translationMode === "two_way" &&
    form.translationLanguageA === form.translationLanguageB
  ) {
    return "sameLanguages";
  }
  if (form.textDocuments.some((doc) => isBlank(doc.name) !== isBlank(doc.content))) {
    return "incompleteDocument";
  }
  return null;
}

/** The open meeting's fields that decide whether it blocks an instant meeting. */
export type OpenMeeting = { state: string; scheduled?: boolean };

/** Whether the meeting open in the workspace keeps a new instant meeting from being created. */
export function blocksInstantMeeting(open: OpenMeeting | null): boolean {
  return open !== null && !open.scheduled && open.state !== "done";
}

/** The meeting's name: the typed one, else named after the project. */
export function meetingName(typed: string, projectName: string): string {
  if (!isBlank(typed)) return typed.trim();
  return isBlank(projectName) ? "Project meeting" : `${projectName.trim()} meeting`;
}

/** Deep translation runs only where the account offers it. */
function deepTranslationOn(form: MeetingForm): boolean {
  return form.deepTranslationOffered && form.deepTranslation;
}

/** The request's fields. */
export function meetingFields(
  form: MeetingForm,
  project: { id: string; name: string },
  client: ClientDescription,
): MeetingCreateFields {
  const translating = form.translationEnabled;
  const twoWay = translating && form.translationMode === "two_way";
  return {
    project_id: project.id,
    name: meetingName(form.name, project.name),
    live_meeting: true,
    scheduled: form.scheduled,
    // The form offers no narrower choice: every member of the project may open the meeting.
    allowed_member_ids: [],
    client_metadata: client,
    stt_context: buildSpeechContext(form.speechContext),
    audio_source_mode: form.audioSourceMode,
    audio_input_device_id: form.audioInputDeviceId || null,
    audio_input_device_label: form.audioInputDeviceId ? form.audioInputDeviceLabel : null,
    speech_languages: form.speechLanguages,
    enable_translation: translating,
    translation_mode: form.translationMode,
    translation_language: translating && !twoWay ? form.translationLanguage : null,
    translation_language_a: twoWay ? form.translationLanguageA : null,
    translation_language_b: twoWay ? form.translationLanguageB : null,
    deep_translation: translating && deepTranslationOn(form),
    summary_language: form.summaryLanguage,
    soniox_max_endpoint_delay_ms: form.tuning.maxEndpointDelayMs,
    soniox_endpoint_sensitivity: form.tuning.endpointSensitivity,
    soniox_endpoint_latency_adjustment_level: form.tuning.endpointLatencyAdjustmentLevel,
    tts_enabled: translating && form.ttsEnabled,
  };
}

/** The documents that go with the meeting; typed documents left wholly blank are dropped. */
export function meetingDocuments(form: MeetingForm): MeetingDocuments {
  return {
    files: form.files,
    textDocuments: form.textDocuments
      .filter((doc) => !isBlank(doc.name))
      .map((doc) => ({ name: doc.name.trim(), content: doc.content })),
    projectDocumentIds: [],
  };
}

/** The set-up the meeting page starts with: at once for an instant meeting. */
export function meetingSetupOf(form: MeetingForm): Omit<MeetingSetup, "savedAt"> {
  return {
    autoStart: !form.scheduled,
    audioSourceMode: form.audioSourceMode,
    ...(form.audioInputDeviceId
      ? {
          audioInputDeviceId: form.audioInputDeviceId,
          audioInputDeviceLabel: form.audioInputDeviceLabel,
        }
      : {}),
    speechLanguages: form.speechLanguages,
    enableTranslation: form.translationEnabled,
    translationMode: form.translationMode,
    translationLanguage: form.translationLanguage,
    translationLanguageA: form.translationLanguageA,
    translationLanguageB: form.translationLanguageB,
    ttsEnabled: form.ttsEnabled,
    deepTranslation: deepTranslationOn(form),
    summaryLanguage: form.summaryLanguage,
  };
}

/** The language choices kept as the next form's defaults. */
export function languagePrefsOf(form: MeetingForm): LanguagePrefs {
  return {
    speechLanguages: form.speechLanguages,
    summaryLanguage: form.summaryLanguage,
    translationEnabled: form.translationEnabled,
    translationMode: form.translationMode,
    translationLanguage: form.translationLanguage,
    translationLanguageA: form.translationLanguageA,
    translationLanguageB: form.translationLanguageB,
    ttsEnabled: form.ttsEnabled,
    deepTranslation: form.deepTranslation,
  };
}
