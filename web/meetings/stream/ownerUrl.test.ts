import { describe, expect, it } from "vitest";
import { hideToken, ownerSocketPath, ownerSocketQuery, type OwnerQuery } from "./ownerUrl";

const base: OwnerQuery = {
  name: "Weekly sync",
  clientId: "tab-1",
  appType: "web",
  appVersion: "1.0.9",
};

function keys(search: string): string[] {
  return search.split("&").map((pair) => pair.split("=")[0] ?? "");
}

describe("ownerSocketQuery", () => {
  it("puts every parameter in the server's order when all are given", () => {
    const search = ownerSocketQuery(
      "tok",
      {
        ...base,
        diagnostics: true,
        speechLanguages: ["en", "ja"],
        translationMode: "two_way",
        translationLanguage: "vi",
        translationLanguageA: "en",
        translationLanguageB: "ja",
        deepTranslation: false,
        sttContext: { general: [{ key: "topic", value: "Meeting" }], text: "budget" },
        sonioxMaxEndpointDelayMs: 800,
        sonioxEndpointSensitivity: 0.5,
        sonioxEndpointLatencyAdjustmentLevel: 2,
        takeover: true,
      },
      "rec-9",
    );
    expect(keys(search)).toEqual([
      "token",
      "name",
      "recording_diagnostics",
      "resume_recording_id",
      "client_id",
      "speech_languages",
      "translation_mode",
      "translation_language",
      "translation_language_a",
      "translation_language_b",
      "deep_translation",
      "stt_context",
      "soniox_max_endpoint_delay_ms",
      "soniox_endpoint_sensitivity",
      "soniox_endpoint_latency_adjustment_level",
      "app_type",
      "app_version",
      "pause_aware",
      "takeover",
    ]);
    const params = new URLSearchParams(search);
    expect(params.get("speech_languages")).toBe('["en","ja"]');
    expect(params.get("deep_translation")).toBe("0");
    expect(JSON.parse(params.get("stt_context") ?? "")).toEqual({
      general: [{ key: "topic", value: "Meeting" }],
      text: "budget",
    });
    expect(params.get("soniox_endpoint_sensitivity")).toBe("0.5");
  });

  it.each<[string, Partial<OwnerQuery>, string | null, string[]]>([
    ["leaves out what is not set", {}, null, []],
    ["adds the recording to resume", {}, "r1", ["resume_recording_id"]],
    ["adds languages only when there are some", { speechLanguages: [] }, null, []],
    [
      "sends one_way when a target is set without a mode",
      { translationLanguage: "vi" },
      null,
      ["translation_mode", "translation_language"],
    ],
    ["sends no mode without any target", { translationMode: "two_way" }, null, []],
    ["sends deep translation 1 when on", { deepTranslation: true }, null, ["deep_translation"]],
    ["leaves out deep translation when undecided", { deepTranslation: null }, null, []],
    ["leaves out an empty speech context", { sttContext: { general: [], text: "  " } }, null, []],
    ["leaves out null tuning", { sonioxEndpointSensitivity: null }, null, []],
    [
      "keeps a zero tuning value",
      { sonioxMaxEndpointDelayMs: 0 },
      null,
      ["soniox_max_endpoint_delay_ms"],
    ],
  ])("%s", (_name, extra, resume, added) => {
    const search = ownerSocketQuery("tok", { ...base, ...extra }, resume);
    const always = ["token", "name", "client_id", "app_type", "app_version", "pause_aware"];
    expect(keys(search).filter((key) => !always.includes(key))).toEqual(added);
  });

  it("URL-encodes every value", () => {
    const search = ownerSocketQuery("a+b/c=", { ...base, name: "Q&A: 50% done" }, null);
    expect(search.startsWith("token=a%2Bb%2Fc%3D&name=Q%26A%3A%2050%25%20done&")).toBe(true);
    expect(search.endsWith("&app_type=web&app_version=1.0.9&pause_aware=1")).toBe(true);
  });
});

describe("ownerSocketPath and hideToken", () => {
  it("builds the live path of a project", () => {
    expect(ownerSocketPath("p 1")).toBe("/api/v1/ws/live/p%201");
  });

  it.each([
    [
      "wss://s.example/api/v1/ws/live/1?token=abc.def&name=x",
      "wss://s.example/api/v1/ws/live/1?token=…&name=x",
    ],
    ["ws://h/api?name=x&token=abc", "ws://h/api?name=x&token=…"],
    ["ws://h/api?name=x", "ws://h/api?name=x"],
  ])("hides the token of %s", (url, shown) => {
    expect(hideToken(url)).toBe(shown);
  });
});
