import { describe, expect, it } from "vitest";
import { startSetupOf, type StartSetup, type StoredSettings } from "./startSetup";

const defaults: StartSetup = {
  autoStart: false,
  audioSourceMode: "input_only",
  speechLanguages: ["en", "ja", "vi"],
  enableTranslation: false,
  translationMode: "one_way",
  ttsEnabled: false,
};

describe("startSetupOf", () => {
  // Proves the saved set-up wins over the meeting's fields.
  it("keeps the set-up this browser saved", () => {
    const saved: StartSetup = { ...defaults, speechLanguages: ["ja"], audioInputDeviceId: "mic" };
    expect(startSetupOf(saved, { speech_languages: ["en"], audio_input_device_id: "other" })).toBe(
      saved,
    );
  });

  // Proves a start with no saved set-up uses what the meeting stores, and ignores what is unusable.
  it.each<[string, StoredSettings, StartSetup]>([
    ["nothing stored", {}, defaults],
    ["stored languages", { speech_languages: ["en"] }, { ...defaults, speechLanguages: ["en"] }],
    ["an empty list", { speech_languages: [] }, defaults],
    [
      "a hostile list",
      { speech_languages: [1, "", null, "vi"] as unknown as string[] },
      { ...defaults, speechLanguages: ["vi"] },
    ],
    ["not a list", { speech_languages: "en" as unknown as string[] }, defaults],
    [
      "shared audio and a device",
      {
        audio_source_mode: "input_plus_shared",
        audio_input_device_id: "mic-2",
        audio_input_device_label: "Desk microphone",
      },
      {
        ...defaults,
        audioSourceMode: "input_plus_shared",
        audioInputDeviceId: "mic-2",
        audioInputDeviceLabel: "Desk microphone",
      },
    ],
    ["an upload's mode", { audio_source_mode: "file_upload" }, defaults],
    ["a label without a device", { audio_input_device_label: "Desk microphone" }, defaults],
    ["a summary language", { summary_language: "ja" }, { ...defaults, summaryLanguage: "ja" }],
  ])("%s", (_name, meeting, expected) => {
    expect(startSetupOf(null, meeting)).toEqual(expected);
  });
});
