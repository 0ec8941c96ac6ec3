import { describe, expect, it } from "vitest";
import {
  editedSetup,
  resumeEditsOf,
  resumeSettingsCall,
  type EditedMeeting,
  type PageSetup,
  type ResumeEdits,
} from "./resumeEdits";
import { clampEndpointTuning } from "../setup/endpointTuning";
import { audioSettingsOf, liveSettingsOf } from "./sessionSettings";

const meeting: EditedMeeting = {
  id: "m1",
  name: "Weekly",
  scheduled: false,
  meeting_mode: "conference",
  allowed_member_ids: ["u2"],
};

const setup: PageSetup = {
  autoStart: false,
  audioSourceMode: "input_only",
  audioInputDeviceId: "mic-1",
  speechLanguages: ["en", "ja"],
  enableTranslation: false,
  translationMode: "one_way",
  ttsEnabled: false,
  summaryLanguage: "ja",
};

const live = liveSettingsOf(null, clampEndpointTuning(null));
const settingsOf = (edited: PageSetup) => audioSettingsOf(edited, live);

/** The dialog as it opens, with `change` applied to its form and `removed` stored documents. */
function edited(change: Partial<ResumeEdits["form"]>, removed: string[] = []): ResumeEdits {
  const opened = resumeEditsOf(meeting, setup);
  return { form: { ...opened.form, ...change }, removedDocumentIds: removed };
}

/** A multipart body as name → values, files by their names. */
function partsOf(form: FormData): Record<string, string[]> {
  const parts: Record<string, string[]> = {};
  for (const [name, value] of form.entries()) {
    (parts[name] ??= []).push(typeof value === "string" ? value : value.name);
  }
  return parts;
}

/** The one text value of part `name`; fails when the part is missing. */
function partText(parts: Record<string, string[]>, name: string): string {
  const value = parts[name]?.[0];
  if (value === undefined) throw new Error(`no part ${name}`);
  return value;
}

const figures = new File(["Q3 figures"], "figures.txt", { type: "text/plain" });

describe("the resume dialog's start", () => {
  // Proves the dialog opens on the meeting's name and the page's audio and languages, so that
  // confirming it unchanged changes nothing.
  it("opens on the meeting and the page's set-up", () => {
    const { form, removedDocumentIds } = resumeEditsOf(meeting, setup);
    expect(form).toMatchObject({
      name: "Weekly",
      scheduled: false,
      speechLanguages: ["en", "ja"],
      summaryLanguage: "ja",
      audioSourceMode: "input_only",
      audioInputDeviceId: "mic-1",
      textDocuments: [],
      files: [],
    });
    expect(removedDocumentIds).toEqual([]);
    expect(editedSetup(setup, edited({}))).toEqual(setup);
  });

  // Proves the edited audio and languages replace the page's, and the default device drops the id.
  // Proves the chosen device's name goes with its id, and neither stays for the default device.
  it.each<[string, string, string | undefined]>([
    ["mic-2", "USB mic", "USB mic"],
    ["mic-2", "", undefined],
    ["", "USB mic", undefined],
  ])("keeps the name of device %j labelled %j", (id, label, kept) => {
    const next = editedSetup(
      { ...setup, audioInputDeviceLabel: "Old mic" },
      edited({ audioInputDeviceId: id, audioInputDeviceLabel: label }),
    );
    expect(next.audioInputDeviceLabel).toBe(kept);
  });

  it("carries the edited audio and languages into the set-up", () => {
    const next = editedSetup(
      setup,
      edited({
        audioSourceMode: "input_plus_shared",
        audioInputDeviceId: "",
        speechLanguages: ["vi"],
      }),
    );
    expect(next).toEqual({
      ...setup,
      audioSourceMode: "input_plus_shared",
      audioInputDeviceId: undefined,
      speechLanguages: ["vi"],
    });
    expect("audioInputDeviceId" in next).toBe(false);
    expect(editedSetup(setup, null)).toBe(setup);
  });
});

describe("the call that saves the edits", () => {
  // Proves that only audio and language edits keep the plain audio settings, and every detail
  // (name, scheduling, removed, typed or uploaded documents) switches to the multipart set-up.
  it.each<[string, ResumeEdits, "audioSettings" | "resumeSetup"]>([
    ["nothing changed", edited({}), "audioSettings"],
    ["only languages and audio", edited({ speechLanguages: ["vi"] }), "audioSettings"],
    ["the same name with spaces", edited({ name: "  Weekly " }), "audioSettings"],
    ["a blank name", edited({ name: "  " }), "audioSettings"],
    [
      "an empty text document row",
      edited({ textDocuments: [{ name: " ", content: "" }] }),
      "audioSettings",
    ],
    ["a new name", edited({ name: "Budget" }), "resumeSetup"],
    ["scheduled ahead", edited({ scheduled: true }), "resumeSetup"],
    ["a removed document", edited({}, ["d1"]), "resumeSetup"],
    [
      "a typed document",
      edited({ textDocuments: [{ name: "Agenda", content: "x" }] }),
      "resumeSetup",
    ],
    ["an uploaded file", edited({ files: [figures] }), "resumeSetup"],
  ])("%s", (_name, edits, kind) => {
    expect(resumeSettingsCall(meeting, edits, settingsOf(editedSetup(setup, edits))).kind).toBe(
      kind,
    );
  });

  // Proves the plain call's body is the edited set-up's audio settings.
  it("sends the edited audio settings", () => {
    const edits = edited({ speechLanguages: ["vi"], audioInputDeviceId: "" });
    expect(resumeSettingsCall(meeting, edits, settingsOf(editedSetup(setup, edits)))).toEqual({
      kind: "audioSettings",
      settings: expect.objectContaining({
        audio_source_mode: "input_only",
        audio_input_device_id: null,
        audio_input_device_label: null,
        speech_languages: ["vi"],
        enable_translation: false,
        translation_mode: "one_way",
        summary_language: "ja",
      }),
    });
  });

  // Proves every part of the multipart set-up: the setup JSON with the audio settings inside,
  // the removed ids, the typed documents (trimmed names, blank rows dropped) and one part a file.
  it("builds the multipart set-up", () => {
    const edits = edited(
      {
        name: " Budget review ",
        textDocuments: [
          { name: " Agenda ", content: "Costs" },
          { name: "", content: "" },
        ],
        files: [figures, new File(["b"], "plan.pdf")],
      },
      ["d1", "d2"],
    );
    const call = resumeSettingsCall(meeting, edits, settingsOf(editedSetup(setup, edits)));
    if (call.kind !== "resumeSetup") throw new Error(`expected resume-setup, got ${call.kind}`);
    const parts = partsOf(call.form);
    expect(Object.keys(parts)).toEqual([
      "setup",
      "remove_document_ids",
      "meeting_text_documents",
      "document_files",
    ]);
    expect(JSON.parse(partText(parts, "setup"))).toEqual({
      name: "Budget review",
      meeting_mode: "conference",
      scheduled: false,
      allowed_member_ids: ["u2"],
      audio_settings: settingsOf(setup),
    });
    expect(JSON.parse(partText(parts, "remove_document_ids"))).toEqual(["d1", "d2"]);
    expect(JSON.parse(partText(parts, "meeting_text_documents"))).toEqual([
      { name: "Agenda", content: "Costs" },
    ]);
    expect(parts.document_files).toEqual(["figures.txt", "plan.pdf"]);
  });

  // Proves a meeting without a mode or member list reads as one the owner records, for everyone.
  it("fills the meeting's mode and leaves out an unknown member list", () => {
    const plain: EditedMeeting = { id: "m2", name: "Solo" };
    const edits = { ...resumeEditsOf(plain, setup), removedDocumentIds: ["d1"] };
    const call = resumeSettingsCall(plain, edits, settingsOf(setup));
    if (call.kind !== "resumeSetup") throw new Error(`expected resume-setup, got ${call.kind}`);
    const sent = JSON.parse(partText(partsOf(call.form), "setup"));
    expect(sent.meeting_mode).toBe("owner_recording");
    expect(sent.name).toBe("Solo");
    expect("allowed_member_ids" in sent).toBe(false);
  });
});
