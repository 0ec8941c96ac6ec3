import type { InternalAxiosRequestConfig } from "axios";
import { beforeEach, describe, expect, it } from "vitest";
import { apiClient } from "./client";
import {
  createMeeting,
  createMeetingWithDocuments,
  hasDocuments,
  meetingCreationForm,
  type MeetingCreateFields,
  type MeetingDocuments,
} from "./meetingCreate";

const fields: MeetingCreateFields = {
  project_id: "p1",
  name: "Weekly",
  live_meeting: true,
  scheduled: false,
  allowed_member_ids: [],
  client_metadata: { type: "web", platform: "Linux", frontend_version: "1.0.9" },
  stt_context: { general: [{ key: "topic", value: "Meeting" }] },
  audio_source_mode: "input_only",
  audio_input_device_id: null,
  audio_input_device_label: null,
  speech_languages: ["en", "vi"],
  enable_translation: false,
  translation_mode: "one_way",
  translation_language: null,
  translation_language_a: null,
  translation_language_b: null,
  deep_translation: false,
  summary_language: "ui",
  soniox_max_endpoint_delay_ms: 1200,
  soniox_endpoint_sensitivity: null,
  soniox_endpoint_latency_adjustment_level: null,
  tts_enabled: false,
};

const noDocuments: MeetingDocuments = { files: [], textDocuments: [], projectDocumentIds: [] };

// The client's adapter is replaced: the tests see each request exactly as it would leave.
let sent: InternalAxiosRequestConfig[] = [];
beforeEach(() => {
  sent = [];
  apiClient.defaults.adapter = async (config) => {
    sent.push(config);
    return { status: 201, statusText: "Created", data: { id: "r1" }, headers: {}, config };
  };
});

describe("meeting creation form", () => {
  const form = meetingCreationForm(fields, {
    files: [new File(["agenda"], "agenda.md", { type: "text/markdown" })],
    textDocuments: [{ name: "Brief", content: "Ship on Friday" }],
    projectDocumentIds: ["d1", "d2"],
  });

  // Proves how each kind of value becomes a part, and that unset fields are left out.
  it.each<[string, string[]]>([
    ["project_id", ["p1"]],
    ["live_meeting", ["true"]],
    ["scheduled", ["false"]],
    ["allowed_member_ids", ["[]"]],
    ["client_metadata", [JSON.stringify(fields.client_metadata)]],
    ["stt_context", [JSON.stringify(fields.stt_context)]],
    ["speech_languages", ["en", "vi"]],
    ["soniox_max_endpoint_delay_ms", ["1200"]],
    ["soniox_endpoint_sensitivity", []],
    ["audio_input_device_id", []],
    ["summary_language", ["ui"]],
    ["meeting_text_documents", ['[{"name":"Brief","content":"Ship on Friday"}]']],
    ["source_project_document_ids", ["d1", "d2"]],
  ])("part %s", (name, values) => {
    expect(form.getAll(name)).toEqual(values);
  });

  it("sends each file as a part of its own with its name", () => {
    const [file] = form.getAll("document_files") as File[];
    expect(form.getAll("document_files")).toHaveLength(1);
    expect(file!.name).toBe("agenda.md");
  });
});

describe("creation calls", () => {
  it("creates a meeting without documents as JSON", async () => {
    const meeting = await createMeeting(fields);
    expect(meeting).toEqual({ id: "r1" });
    expect(sent[0]!.url).toBe("/api/v1/recordings");
    expect(JSON.parse(sent[0]!.data as string)).toEqual(fields);
  });

  it("sends a meeting with documents as multipart", async () => {
    await createMeetingWithDocuments(fields, { ...noDocuments, projectDocumentIds: ["d1"] });
    expect(sent[0]!.url).toBe("/api/v1/recordings/with-documents");
    expect(sent[0]!.data).toBeInstanceOf(FormData);
    expect((sent[0]!.data as FormData).getAll("source_project_document_ids")).toEqual(["d1"]);
  });

  it.each<[string, Partial<MeetingDocuments>, boolean]>([
    ["nothing", {}, false],
    ["a file", { files: [new File(["x"], "x.txt")] }, true],
    ["a typed text", { textDocuments: [{ name: "a", content: "b" }] }, true],
    ["a project document", { projectDocumentIds: ["d1"] }, true],
  ])("documents with %s: %s", (_name, documents, expected) => {
    expect(hasDocuments({ ...noDocuments, ...documents })).toBe(expected);
  });
});
