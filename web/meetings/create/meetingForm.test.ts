import { describe, expect, it } from "vitest";
import {
  blocksInstantMeeting,
  deepTranslationAvailable,
  initialMeetingForm,
  languagePrefsOf,
  meetingDocuments,
  meetingFields,
  meetingName,
  meetingRefusal,
  meetingSetupOf,
  type MeetingForm,
} from "./meetingForm";

const noTuning = {
  maxEndpointDelayMs: null,
  endpointSensitivity: null,
  endpointLatencyAdjustmentLevel: null,
};
const client = { type: "web", platform: "Linux", frontend_version: "1.0.9" } as const;
const project = { id: "p1", name: "Apollo" };
const offerAll = { translation: true, deepTranslation: true, recognitionLanguages: null };

function form(fields: Partial<MeetingForm> = {}): MeetingForm {
  return { ...initialMeetingForm({}, noTuning, null, offerAll), ...fields };
}

describe("initial form", () => {
  it("takes the defaults when nothing is remembered", () => {
    const fresh = form();
    expect(fresh.speechLanguages).toEqual(["en", "ja", "vi"]);
    expect(fresh.summaryLanguage).toBe("ui");
    expect(fresh.translationEnabled).toBe(false);
    expect(fresh.speechContext).toEqual({ topic: "Other", domain: "Other", text: "" });
  });

  // Proves a service that recognises English only opens the form on English, also over the
  // defaults a user kept from an earlier form.
  it.each<[string, string[] | undefined]>([
    ["nothing remembered", undefined],
    ["the old defaults remembered", ["en", "ja", "vi"]],
  ])("an English-only service with %s opens on English", (_name, remembered) => {
    const opened = initialMeetingForm(
      remembered ? { speechLanguages: remembered } : {},
      noTuning,
      null,
      { ...offerAll, recognitionLanguages: ["en"] },
    );
    expect(opened.speechLanguages).toEqual(["en"]);
    expect(opened.recognitionLanguages).toEqual(["en"]);
  });

  it("takes the remembered languages and tuning and the project's context", () => {
    const tuning = { ...noTuning, maxEndpointDelayMs: 900 };
    const opened = initialMeetingForm(
      { speechLanguages: ["vi"], summaryLanguage: "ja", translationMode: "two_way" },
      tuning,
      { topic: "Webinar", domain: "Legal", note: "Case 12" },
      offerAll,
    );
    expect(opened).toMatchObject({
      speechLanguages: ["vi"],
      summaryLanguage: "ja",
      translationMode: "two_way",
      tuning,
      speechContext: { topic: "Webinar", domain: "Legal", text: "Case 12" },
    });
  });
});

describe("remembered translation", () => {
  it.each([
    [true, true],
    [false, false],
  ])("offered %s starts switched on %s", (offered, enabled) => {
    const opened = initialMeetingForm({ translationEnabled: true }, noTuning, null, {
      ...offerAll,
      translation: offered,
    });
    expect(opened.translationEnabled).toBe(enabled);
  });
});

describe("deep translation", () => {
  it.each<[string, Record<string, unknown> | null, boolean]>([
    ["no account", null, false],
    ["an account that does not say", { id: "u1" }, false],
    ["an account with it", { deep_translation: { available: true } }, true],
    ["an account without it", { deep_translation: { available: false } }, false],
    ["a flag that is not an object", { deep_translation: true }, false],
    ["an availability that is not a boolean", { deep_translation: { available: "yes" } }, false],
  ])("%s → offered %s", (_name, account, offered) => {
    expect(deepTranslationAvailable(account)).toBe(offered);
  });

  // Proves it is on by default where offered, never sent where not, and that the user's own
  // choice is kept for a later form either way.
  it.each<[string, boolean, boolean | undefined, boolean, [boolean, boolean, boolean]]>([
    ["offered, nothing remembered", true, undefined, true, [true, true, true]],
    ["offered, switched off before", true, false, true, [false, false, false]],
    ["not offered, nothing remembered", false, undefined, true, [false, false, true]],
    ["not offered, switched on before", false, true, true, [false, false, true]],
    ["offered, without translation", true, undefined, false, [false, true, true]],
  ])("%s", (_name, offered, remembered, translating, [sent, setUp, kept]) => {
    const opened = {
      ...initialMeetingForm(
        remembered === undefined ? {} : { deepTranslation: remembered },
        noTuning,
        null,
        { translation: true, deepTranslation: offered, recognitionLanguages: null },
      ),
      translationEnabled: translating,
    };
    expect(opened.deepTranslationOffered).toBe(offered);
    expect(meetingFields(opened, project, client).deep_translation).toBe(sent);
    expect(meetingSetupOf(opened).deepTranslation).toBe(setUp);
    expect(languagePrefsOf(opened).deepTranslation).toBe(kept);
  });
});

describe("meetingRefusal", () => {
  const twoWay = { translationEnabled: true, translationMode: "two_way" as const };
  it.each<[string, Partial<MeetingForm>, boolean, string | null]>([
    ["a plain meeting", {}, false, null],
    ["an instant meeting while another is open", {}, true, "instantBlocked"],
    ["a meeting ahead while another is open", { scheduled: true }, true, null],
    [
      "two-way with one language twice",
      { ...twoWay, translationLanguageA: "ja", translationLanguageB: "ja" },
      false,
      "sameLanguages",
    ],
    [
      "two-way with two languages",
      { ...twoWay, translationLanguageA: "ja", translationLanguageB: "en" },
      false,
      null,
    ],
    [
      "one language twice with translation off",
      { translationMode: "two_way", translationLanguageA: "ja", translationLanguageB: "ja" },
      false,
      null,
    ],
    [
      "a text document without content",
      { textDocuments: [{ name: "a", content: " " }] },
      false,
      "incompleteDocument",
    ],
    [
      "a text document without a name",
      { textDocuments: [{ name: "", content: "b" }] },
      false,
      "incompleteDocument",
    ],
    ["a wholly blank text document", { textDocuments: [{ name: " ", content: "" }] }, false, null],
  ])("%s → %s", (_name, fields, otherOpen, refusal) => {
    expect(meetingRefusal(form(fields), otherOpen)).toBe(refusal);
  });

  it.each<[string, Parameters<typeof blocksInstantMeeting>[0], boolean]>([
    ["nothing open", null, false],
    ["a live meeting", { state: "recording" }, true],
    ["a meeting not started yet", { state: "idle", scheduled: false }, true],
    ["a meeting scheduled ahead", { state: "idle", scheduled: true }, false],
    ["a finished meeting", { state: "done" }, false],
  ])("open meeting: %s blocks → %s", (_name, open, blocks) => {
    expect(blocksInstantMeeting(open)).toBe(blocks);
  });
});

describe("request fields", () => {
  it.each([
    ["Retro ", "Apollo", "Retro"],
    ["", "Apollo", "Apollo meeting"],
    ["  ", "", "Project meeting"],
  ])("name %j in project %j → %j", (typed, projectName, name) => {
    expect(meetingName(typed, projectName)).toBe(name);
  });

  it("builds the body of an instant meeting on the default device", () => {
    const fields = meetingFields(
      form({
        tuning: {
          maxEndpointDelayMs: 1500,
          endpointSensitivity: 0.2,
          endpointLatencyAdjustmentLevel: 1,
        },
        speechContext: { topic: "Meeting", domain: "Other", text: "" },
      }),
      project,
      client,
    );
    expect(fields).toEqual({
      project_id: "p1",
      name: "Apollo meeting",
      live_meeting: true,
      scheduled: false,
      allowed_member_ids: [],
      client_metadata: client,
      stt_context: { general: [{ key: "topic", value: "Meeting" }] },
      audio_source_mode: "input_only",
      audio_input_device_id: null,
      audio_input_device_label: null,
      speech_languages: ["en", "ja", "vi"],
      enable_translation: false,
      translation_mode: "one_way",
      translation_language: null,
      translation_language_a: null,
      translation_language_b: null,
      deep_translation: false,
      summary_language: "ui",
      soniox_max_endpoint_delay_ms: 1500,
      soniox_endpoint_sensitivity: 0.2,
      soniox_endpoint_latency_adjustment_level: 1,
      tts_enabled: false,
    });
  });

  // Proves only the languages of the chosen translation mode are sent.
  it.each<[string, Partial<MeetingForm>, (string | null)[]]>([
    ["one way", { translationEnabled: true, translationLanguage: "ja" }, ["ja", null, null]],
    [
      "two way",
      {
        translationEnabled: true,
        translationMode: "two_way",
        translationLanguageA: "en",
        translationLanguageB: "vi",
      },
      [null, "en", "vi"],
    ],
    ["off", { translationLanguage: "ja" }, [null, null, null]],
  ])("translation %s", (_name, fields, languages) => {
    const body = meetingFields(form(fields), project, client);
    expect([
      body.translation_language,
      body.translation_language_a,
      body.translation_language_b,
    ]).toEqual(languages);
  });

  it("names the chosen device and the mixed source", () => {
    const body = meetingFields(
      form({
        audioSourceMode: "input_plus_shared",
        audioInputDeviceId: "mic-2",
        audioInputDeviceLabel: "USB Mic",
        scheduled: true,
      }),
      project,
      client,
    );
    expect(body).toMatchObject({
      audio_source_mode: "input_plus_shared",
      audio_input_device_id: "mic-2",
      audio_input_device_label: "USB Mic",
      scheduled: true,
    });
  });

  it("sends complete typed documents and the files", () => {
    const file = new File(["x"], "notes.txt");
    const documents = meetingDocuments(
      form({
        files: [file],
        textDocuments: [
          { name: " Brief ", content: "Ship it" },
          { name: "", content: "" },
        ],
      }),
    );
    expect(documents).toEqual({
      files: [file],
      textDocuments: [{ name: "Brief", content: "Ship it" }],
      projectDocumentIds: [],
    });
  });
});

describe("what the form leaves behind", () => {
  it.each([
    [false, true],
    [true, false],
  ])("a meeting scheduled %s starts by itself → %s", (scheduled, autoStart) => {
    expect(meetingSetupOf(form({ scheduled })).autoStart).toBe(autoStart);
  });

  it("keeps the device in the set-up and the languages as preferences", () => {
    const chosen = form({
      audioInputDeviceId: "mic-2",
      speechLanguages: ["ja"],
      summaryLanguage: "vi",
    });
    expect(meetingSetupOf(chosen)).toMatchObject({
      audioSourceMode: "input_only",
      audioInputDeviceId: "mic-2",
      speechLanguages: ["ja"],
      summaryLanguage: "vi",
    });
    expect(meetingSetupOf(form())).not.toHaveProperty("audioInputDeviceId");
    expect(languagePrefsOf(chosen)).toMatchObject({
      speechLanguages: ["ja"],
      summaryLanguage: "vi",
    });
  });
});
