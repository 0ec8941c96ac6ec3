import { describe, expect, it } from "vitest";
import type { SpeechContext } from "@/api/speech";
import { buildSpeechContext, readSpeechContext, type SpeechContextChoice } from "./speechContext";

describe("speech context", () => {
  // Proves "Other" pairs and a blank note are left out, and an empty context is null.
  it.each<[string, SpeechContextChoice, SpeechContext | null]>([
    ["all empty", { topic: "Other", domain: "Other", text: "" }, null],
    ["blank note only", { topic: "Other", domain: "Other", text: "  \n" }, null],
    [
      "topic only",
      { topic: "Webinar", domain: "Other", text: "" },
      { general: [{ key: "topic", value: "Webinar" }] },
    ],
    [
      "domain and note",
      { topic: "Other", domain: "Legal", text: "contract terms" },
      { general: [{ key: "domain", value: "Legal" }], text: "contract terms" },
    ],
    ["note only", { topic: "Other", domain: "Other", text: "Q3" }, { general: [], text: "Q3" }],
    [
      "all three",
      { topic: "Meeting", domain: "Education", text: "n" },
      {
        general: [
          { key: "topic", value: "Meeting" },
          { key: "domain", value: "Education" },
        ],
        text: "n",
      },
    ],
  ])("builds %s", (_name, choice, context) => {
    expect(buildSpeechContext(choice)).toEqual(context);
  });

  // Proves values outside the lists and malformed input read back as "Other".
  it.each<[string, unknown, SpeechContextChoice]>([
    ["null", null, { topic: "Other", domain: "Other", text: "" }],
    [
      "known values",
      {
        general: [
          { key: "domain", value: "Sports" },
          { key: "topic", value: "Movie" },
        ],
        text: "t",
      },
      { topic: "Movie", domain: "Sports", text: "t" },
    ],
    [
      "unknown topic and domain",
      {
        general: [
          { key: "topic", value: "Party" },
          { key: "domain", value: "sports" },
        ],
      },
      { topic: "Other", domain: "Other", text: "" },
    ],
    [
      "topic given as domain",
      { general: [{ key: "domain", value: "Meeting" }] },
      { topic: "Other", domain: "Other", text: "" },
    ],
    [
      "general not a list",
      { general: "Meeting", text: 5 },
      { topic: "Other", domain: "Other", text: "" },
    ],
  ])("reads %s", (_name, stored, choice) => {
    expect(readSpeechContext(stored)).toEqual(choice);
  });

  // Proves a read context builds back to what was stored.
  it("round-trips a stored context", () => {
    const stored = { general: [{ key: "topic", value: "Job Interview" }], text: "hiring" };
    expect(buildSpeechContext(readSpeechContext(stored))).toEqual(stored);
  });
});
