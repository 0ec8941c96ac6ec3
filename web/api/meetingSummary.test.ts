import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  fetchSummaryTemplates,
  generateSummary,
  mailSummary,
  setAutoSummary,
  setSummaryLanguage,
} from "./meetingSummary";
import { resetSent, sent } from "./testing/restRecorder";

vi.mock("./rest", async () => (await import("./testing/restRecorder")).recordingRest());

beforeEach(resetSent);

describe("summary generation request", () => {
  const path = "/api/v1/recordings/r%2F1/summary/generate";
  // A body goes only with a manual request that carries options; flags only when set.
  it.each<[string, Parameters<typeof generateSummary>[1], unknown[]]>([
    [
      "automatic",
      { language: "ja", timezone: "Asia/Tokyo" },
      ["post", path, undefined, { params: { language: "ja", timezone: "Asia/Tokyo" } }],
    ],
    [
      "manual without options",
      { language: "en", timezone: "UTC", manual: true, options: {} },
      ["post", path, undefined, { params: { language: "en", timezone: "UTC", manual: "true" } }],
    ],
    [
      "manual with a template and prompt",
      {
        language: "en",
        timezone: "UTC",
        manual: true,
        options: { template_id: "t1", prompt: "P" },
      },
      [
        "post",
        path,
        { template_id: "t1", prompt: "P" },
        { params: { language: "en", timezone: "UTC", manual: "true" } },
      ],
    ],
    [
      "final keeps options out",
      { language: "vi", timezone: "UTC", final: true, options: { prompt: "P" } },
      ["post", path, undefined, { params: { language: "vi", timezone: "UTC", final: "true" } }],
    ],
  ])("%s", async (_name, request, call) => {
    await generateSummary("r/1", request);
    expect(sent.calls).toEqual([call]);
  });

  it.each<[string, unknown, unknown]>([
    [
      "a written summary",
      { text: "S", language: "en", cursor_sequence: 4, updated_at: "T", generated: true },
      { text: "S", language: "en", cursor_sequence: 4, updated_at: "T", generated: true },
    ],
    [
      "a kept summary without a cursor",
      { text: "", language: "en", cursor_sequence: null, updated_at: null, generated: false },
      { text: "", language: "en", cursor_sequence: null, updated_at: null, generated: false },
    ],
    [
      "an empty answer counts as not generated",
      null,
      { text: "", language: null, cursor_sequence: null, updated_at: null, generated: false },
    ],
  ])("reads %s", async (_name, reply, answer) => {
    sent.reply = reply;
    await expect(generateSummary("r", { language: "en", timezone: "UTC" })).resolves.toEqual(
      answer,
    );
  });
});

describe("summary mail and audio settings", () => {
  it("mails the guests the summary", async () => {
    const mail = { guests: ["a@b.c"], template_id: null, wait_for_summary: true };
    await mailSummary("r", mail);
    expect(sent.calls).toEqual([["post", "/api/v1/recordings/r/summary/mail", mail]]);
  });

  it.each<[string, () => Promise<unknown>, Record<string, unknown>]>([
    ["the automatic summary", () => setAutoSummary("r", false), { auto_summary_enabled: false }],
    ["the summary language", () => setSummaryLanguage("r", "ja"), { summary_language: "ja" }],
  ])("switches %s through the audio settings", async (_name, call, body) => {
    sent.reply = { id: "r", ...body };
    await expect(call()).resolves.toEqual(sent.reply);
    expect(sent.calls).toEqual([["patch", "/api/v1/recordings/r/audio-settings", body]]);
  });
});

describe("summary templates", () => {
  it.each<[string, unknown, unknown[]]>([
    [
      "lists the templates",
      { templates: [{ id: "concise", scope: "builtin", name: "Concise" }] },
      [{ id: "concise", scope: "builtin", name: "Concise" }],
    ],
    ["reads a missing list as empty", {}, []],
  ])("%s", async (_name, reply, templates) => {
    sent.reply = reply;
    await expect(fetchSummaryTemplates()).resolves.toEqual(templates);
    expect(sent.calls).toEqual([["get", "/api/v1/summary-templates"]]);
  });
});
