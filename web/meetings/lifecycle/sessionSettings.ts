// The settings a start or resume carries: the browser's saved set-up of the meeting, the speech
// context stored with the meeting and the browser's end-of-utterance tuning. The same values go to
// the backend (the audio settings) and to the speech server (the owner socket's address).
import type { AudioSettings } from "@/api/meetingDetail";
import type { SpeechContext, TranslationMode } from "@/api/speech";
import type { RecorderOptions } from "../recording/recorderTypes";
import { buildSpeechContext, readSpeechContext } from "../recording/speechContext";
import type { EndpointTuning } from "../setup/endpointTuning";
import type { MeetingSetup } from "../setup/meetingSetup";

/** What the meeting and the browser add to the saved set-up. */
export type LiveSettings = { sttContext: SpeechContext | null; tuning: EndpointTuning };

/** The live settings of a meeting whose stored context is `storedContext` (any value). */
export function liveSettingsOf(storedContext: unknown, tuning: EndpointTuning): LiveSettings {
  // Read back through the offered lists, so a stored value outside them is never sent.
  return { sttContext: buildSpeechContext(readSpeechContext(storedContext)), tuning };
}

type Setup = Omit<MeetingSetup, "savedAt">;

type Translation = {
  mode: TranslationMode;
  language: string | null;
  languageA: string | null;
  languageB: string | null;
};

/** The translation a set-up asks for: no language when it is off, one target or one pair. */
function translationOf(setup: Setup): Translation {
  const on = setup.enableTranslation;
  const twoWay = on && setup.translationMode === "two_way";
  return {
    mode: setup.translationMode,
    language: on && !twoWay ? (setup.translationLanguage ?? null) : null,
    languageA: twoWay ? (setup.translationLanguageA ?? null) : null,
    languageB: twoWay ? (setup.translationLanguageB ?? null) : null,
  };
}

/** Deep translation, decided only when the set-up says; never on without translation. */
function deepTranslationOf(setup: Setup): boolean | undefined {
  if (setup.deepTranslation === undefined) return undefined;
  return setup.enableTranslation && setup.deepTranslation;
}

/** What the recorder sends the speech server for this set-up. */
export function recorderSettingsOf(
  setup: Setup,
  live: LiveSettings,
): Pick<
  RecorderOptions,
  | "speechLanguages"
  | "translationMode"
  | "translationLanguage"
  | "translationLanguageA"
  | "translationLanguageB"
  | "deepTranslation"
  | "sttContext"
  | "sonioxMaxEndpointDelayMs"
  | "sonioxEndpointSensitivity"
  | "sonioxEndpointLatencyAdjustmentLevel"
  | "ttsEnabled"
  | "ttsLanguage"
  | "ttsVoice"
  | "ttsLanguageSettings"
> {
  const translation = translationOf(setup);
  return {
    speechLanguages: setup.speechLanguages,
    translationMode: translation.mode,
    translationLanguage: translation.language,
    translationLanguageA: translation.languageA,
    translationLanguageB: translation.languageB,
    deepTranslation: deepTranslationOf(setup),
    sttContext: live.sttContext,
    sonioxMaxEndpointDelayMs: live.tuning.maxEndpointDelayMs,
    sonioxEndpointSensitivity: live.tuning.endpointSensitivity,
    sonioxEndpointLatencyAdjustmentLevel: live.tuning.endpointLatencyAdjustmentLevel,
    ttsEnabled: setup.enableTranslation && setup.ttsEnabled,
    ttsLanguage: setup.ttsLanguage,
    ttsVoice: setup.ttsVoice,
    ttsLanguageSettings: setup.ttsLanguageSettings,
  };
}

/** The audio settings a start or resume saves on the backend. */
export function audioSettingsOf(setup: Setup, live: LiveSettings): AudioSettings {
  const translation = translationOf(setup);
  const device = setup.audioInputDeviceId ?? null;
  return {
    audio_source_mode: setup.audioSourceMode,
    audio_input_device_id: device,
    audio_input_device_label: device === null ? null : (setup.audioInputDeviceLabel ?? null),
    speech_languages: setup.speechLanguages,
    stt_context: live.sttContext,
    enable_translation: setup.enableTranslation,
    translation_mode: translation.mode,
    translation_language: translation.language,
    translation_language_a: translation.languageA,
    translation_language_b: translation.languageB,
    deep_translation: deepTranslationOf(setup) ?? false,
    ...(setup.summaryLanguage ? { summary_language: setup.summaryLanguage } : {}),
    soniox_max_endpoint_delay_ms: live.tuning.maxEndpointDelayMs,
    soniox_endpoint_sensitivity: live.tuning.endpointSensitivity,
    soniox_endpoint_latency_adjustment_level: live.tuning.endpointLatencyAdjustmentLevel,
    // Voices go with a voice catalogue, which this client does not load.
    tts_enabled: setup.enableTranslation && setup.ttsEnabled,
  };
}
