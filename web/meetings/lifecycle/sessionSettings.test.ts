import { afterEach, describe, expect, it } from "vitest";
import { Recorder } from "../recording/recorder";
import { fakeWorld } from "../recording/testing/fakePorts";
import { clampEndpointTuning, type EndpointTuning } from "../setup/endpointTuning";
import type { MeetingSetup } from "../setup/meetingSetup";
import { ownerSocketQuery } from "../stream/ownerUrl";
import { audioSettingsOf, liveSettingsOf, recorderSettingsOf } from "./sessionSettings";

type Setup = Omit<MeetingSetup, "savedAt">;

const base: Setup = {
  autoStart: false,
  audioSourceMode: "input_only",
  speechLanguages: ["en"],
  enableTranslation: false,
  translationMode: "one_way",
  // Left from an earlier choice; sent only while translation is on.
  translationLanguage: "ja",
  translationLanguageA: "en",
  translationLanguageB: "vi",
  ttsEnabled: false,
};

const noTuning = clampEndpointTuning(null);
const tuned: EndpointTuning = {
  maxEndpointDelayMs: 1200,
  endpointSensitivity: -0.5,
  endpointLatencyAdjustmentLevel: 2,
};
const meetingContext = { general: [{ key: "topic", value: "Meeting" }], text: "Budget" };

/** The owner socket's query (after the client id) that a start with these settings opens. */
async function ownerQuery(setup: Setup, storedContext: unknown, tuning: EndpointTuning) {
  const world = fakeWorld();
  const recorder = new Recorder(
    { projectId: "p1", ...recorderSettingsOf(setup, liveSettingsOf(storedContext, tuning)) },
    world.ports,
  );
  void recorder.start();
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
  const query = ownerSocketQuery("tok", world.connection().options.query, null);
  recorder.leavePage();
  const params = new URLSearchParams(query);
  const shown: Array<[string, string]> = [];
  let past = false;
  for (const [key, value] of params) {
    if (key === "app_type") break;
    if (past) shown.push([key, value]);
    if (key === "client_id") past = true;
  }
  return shown;
}

afterEach(() => sessionStorage.clear());

describe("the owner socket's settings", () => {
  // Proves every setting of a start reaches the address in order: translation only while it is
  // on, one target or one pair, deep translation once decided, the meeting's speech context and
  // the browser's tuning.
  it.each<[string, Partial<Setup>, unknown, EndpointTuning, Array<[string, string]>]>([
    ["nothing but the language", {}, null, noTuning, [["speech_languages", '["en"]']]],
    [
      "translation off with deep translation decided",
      { deepTranslation: true },
      null,
      noTuning,
      [
        ["speech_languages", '["en"]'],
        ["deep_translation", "0"],
      ],
    ],
    [
      "one-way translation",
      { enableTranslation: true, deepTranslation: true },
      null,
      noTuning,
      [
        ["speech_languages", '["en"]'],
        ["translation_mode", "one_way"],
        ["translation_language", "ja"],
        ["deep_translation", "1"],
      ],
    ],
    [
      "two-way translation",
      { enableTranslation: true, translationMode: "two_way" },
      null,
      noTuning,
      [
        ["speech_languages", '["en"]'],
        ["translation_mode", "two_way"],
        ["translation_language_a", "en"],
        ["translation_language_b", "vi"],
      ],
    ],
    [
      "the meeting's speech context and the browser's tuning",
      {},
      meetingContext,
      tuned,
      [
        ["speech_languages", '["en"]'],
        ["stt_context", JSON.stringify(meetingContext)],
        ["soniox_max_endpoint_delay_ms", "1200"],
        ["soniox_endpoint_sensitivity", "-0.5"],
        ["soniox_endpoint_latency_adjustment_level", "2"],
      ],
    ],
    [
      // Hostile: a stored context outside the offered lists, or not one at all, is not sent.
      "a stored context outside the lists",
      {},
      {
        general: [
          { key: "topic", value: "<script>" },
          { key: "domain", value: 7 },
        ],
        text: "  ",
      },
      noTuning,
      [["speech_languages", '["en"]']],
    ],
    ["a stored context that is text", {}, "Meeting", noTuning, [["speech_languages", '["en"]']]],
  ])("%s", async (_name, change, storedContext, tuning, expected) => {
    expect(await ownerQuery({ ...base, ...change }, storedContext, tuning)).toEqual(expected);
  });
});

describe("the audio settings saved on the backend", () => {
  // Proves the request carries every field the backend keeps, with the same translation rule.
  it("sends every field of a two-way meeting with context and tuning", () => {
    const setup: Setup = {
      ...base,
      audioInputDeviceId: "mic-2",
      audioInputDeviceLabel: "USB mic",
      enableTranslation: true,
      translationMode: "two_way",
      deepTranslation: true,
      ttsEnabled: true,
      summaryLanguage: "vi",
    };
    expect(audioSettingsOf(setup, liveSettingsOf(meetingContext, tuned))).toEqual({
      audio_source_mode: "input_only",
      audio_input_device_id: "mic-2",
      audio_input_device_label: "USB mic",
      speech_languages: ["en"],
      stt_context: meetingContext,
      enable_translation: true,
      translation_mode: "two_way",
      translation_language: null,
      translation_language_a: "en",
      translation_language_b: "vi",
      deep_translation: true,
      summary_language: "vi",
      soniox_max_endpoint_delay_ms: 1200,
      soniox_endpoint_sensitivity: -0.5,
      soniox_endpoint_latency_adjustment_level: 2,
      tts_enabled: true,
    });
  });

  // Proves what is off or unset goes as off or null, and a label never goes without its device.
  it("sends a plain meeting's settings as off and unset", () => {
    const setup: Setup = { ...base, audioInputDeviceLabel: "Stale mic", ttsEnabled: true };
    expect(audioSettingsOf(setup, liveSettingsOf(null, noTuning))).toEqual({
      audio_source_mode: "input_only",
      audio_input_device_id: null,
      audio_input_device_label: null,
      speech_languages: ["en"],
      stt_context: null,
      enable_translation: false,
      translation_mode: "one_way",
      translation_language: null,
      translation_language_a: null,
      translation_language_b: null,
      deep_translation: false,
      soniox_max_endpoint_delay_ms: null,
      soniox_endpoint_sensitivity: null,
      soniox_endpoint_latency_adjustment_level: null,
      tts_enabled: false,
    });
  });
});
