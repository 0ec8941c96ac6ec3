// The set-up a start uses: the one this browser saved for the meeting, else what the meeting itself
// stores (its speech languages, audio source and device, summary language), else the defaults.
import type { Meeting } from "@/api/meetingDetail";
import type { MeetingSetup } from "./meetingSetup";
import { defaultSpeechLanguages } from "./speechLanguages";

/** A set-up without its time stamp. */
export type StartSetup = Omit<MeetingSetup, "savedAt">;

/** The meeting fields a start without a saved set-up reads. */
export type StoredSettings = Pick<
  Meeting,
  "speech_languages" | "audio_source_mode" | "audio_input_device_id" | "audio_input_device_label"
> & { summary_language?: string | null };

const filled = (value: unknown): value is string => typeof value === "string" && value !== "";

/** The stored languages that are texts, or null when none is. */
function storedLanguages(value: unknown): string[] | null {
  if (!Array.isArray(value)) return null;
  const languages = value.filter(filled);
  return languages.length > 0 ? languages : null;
}

/** The set-up of a start: `saved` when there is one, else one made of the meeting's own fields. */
export function startSetupOf(saved: StartSetup | null, meeting: StoredSettings): StartSetup {
  if (saved !== null) return saved;
  const device = filled(meeting.audio_input_device_id) ? meeting.audio_input_device_id : undefined;
  return {
    autoStart: false,
    audioSourceMode:
      meeting.audio_source_mode === "input_plus_shared" ? "input_plus_shared" : "input_only",
    ...(device === undefined
      ? {}
      : {
          audioInputDeviceId: device,
          ...(filled(meeting.audio_input_device_label)
            ? { audioInputDeviceLabel: meeting.audio_input_device_label }
            : {}),
        }),
    speechLanguages: storedLanguages(meeting.speech_languages) ?? [...defaultSpeechLanguages],
    enableTranslation: false,
    translationMode: "one_way",
    ttsEnabled: false,
    ...(filled(meeting.summary_language) ? { summaryLanguage: meeting.summary_language } : {}),
  };
}
