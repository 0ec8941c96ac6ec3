import { describe, expect, it } from "vitest";
import type { LiveTranscript, SegmentFields, ServerFrame, TranscriptSegment } from "@/api/speech";
import { mergeFrame, SegmentClock, segmentFromFields, type SegmentContext } from "./segments";

function context(liveSessionId: string | null = null, keepSourceLanguage = true): SegmentContext {
  return {
    liveSessionId,
    keepSourceLanguage,
    clock: new SegmentClock(() => new Date("2026-01-01T00:00:00Z")),
  };
}

describe("segmentFromFields", () => {
  it.each<[string, SegmentFields, Partial<TranscriptSegment>]>([
    ["uses id first", { id: "a", item_id: "b", start: 1, end: 2 }, { id: "a" }],
    ["falls back to item_id", { item_id: "b" }, { id: "b" }],
    ["falls back to start-end", { start: 1.5, end: 3 }, { id: "1.5-3" }],
    ["defaults start and end to 0", { start: "1", end: null }, { id: "0-0", start: 0, end: 0 }],
    ["names an empty speaker Speaker 1", { id: "a", speaker: "" }, { speaker: "Speaker 1" }],
    ["keeps a speaker", { id: "a", speaker: "Lan" }, { speaker: "Lan" }],
    ["reads a missing text as empty", { id: "a" }, { text: "" }],
    [
      "takes translation fields only as strings",
      { id: "a", translation_text: 5, translation_language: "vi" },
      { translationLanguage: "vi" },
    ],
    [
      "treats translation as final unless the frame says false",
      { id: "a", translation_is_final: 0 },
      { translationIsFinal: true },
    ],
    [
      "reads a false translation_is_final",
      { id: "a", translation_is_final: false },
      { translationIsFinal: false },
    ],
    [
      "reads pending only when true",
      { id: "a", translation_pending: "yes" },
      { translationPending: false },
    ],
    ["reads a draft", { id: "a", translation_draft: "xin" }, { translationDraft: "xin" }],
    [
      "reads source_language",
      { id: "a", source_language: "en", language: "ja" },
      { sourceLanguage: "en" },
    ],
    ["falls back to language", { id: "a", language: "ja" }, { sourceLanguage: "ja" }],
    [
      "keeps the stored row's id beside the frame's",
      { id: "a", segment_id: "seg-7" },
      { id: "a", segmentId: "seg-7" },
    ],
  ])("%s", (_name, fields, expected) => {
    expect(segmentFromFields(fields, true, context())).toMatchObject(expected);
  });

  it("leaves absent optional fields out and the source language to the owner", () => {
    const segment = segmentFromFields(
      { id: "a", source_language: "en" },
      false,
      context(null, false),
    );
    expect(segment).toEqual({
      id: "a",
      createdAt: "2026-01-01T00:00:00.000Z",
      speaker: "Speaker 1",
      text: "",
      start: 0,
      end: 0,
      isFinal: false,
      translationIsFinal: true,
      translationPending: false,
    });
  });

  it("keeps the first creation time seen for a key", () => {
    const ctx = context("s1");
    const first = segmentFromFields({ id: "a", created_at: "T1" }, false, ctx);
    const later = segmentFromFields({ id: "a", created_at: "T2" }, true, ctx);
    const otherSession = segmentFromFields({ id: "a", created_at: "T3" }, true, {
      ...ctx,
      liveSessionId: "s2",
    });
    const bySegmentId = segmentFromFields(
      { id: "a", segment_id: "seg", created_at: "T4" },
      true,
      ctx,
    );
    expect([
      first.createdAt,
      later.createdAt,
      otherSession.createdAt,
      bySegmentId.createdAt,
    ]).toEqual(["T1", "T1", "T3", "T4"]);
  });

  it("uses the time it first saw a segment without created_at", () => {
    const ctx = context();
    expect(segmentFromFields({ id: "x" }, true, ctx).createdAt).toBe("2026-01-01T00:00:00.000Z");
    expect(segmentFromFields({ id: "x", created_at: "T9" }, true, ctx).createdAt).toBe(
      "2026-01-01T00:00:00.000Z",
    );
  });
});

type Row = [id: string, text: string];
function rows(transcript: LiveTranscript): { finals: Row[]; partials: Row[] } {
  const pick = (segments: TranscriptSegment[]): Row[] => segments.map((s) => [s.id, s.text]);
  return { finals: pick(transcript.finals), partials: pick(transcript.partials) };
}

function apply(frames: ServerFrame[]): LiveTranscript {
  const ctx = context();
  return frames.reduce<LiveTranscript>(
    (transcript, frame) => mergeFrame(transcript, frame, ctx).transcript,
    { finals: [], partials: [] },
  );
}

describe("mergeFrame", () => {
  it.each<[string, ServerFrame[], { finals: Row[]; partials: Row[] }]>([
    [
      "a partial becomes the only partial",
      [
        { type: "partial_segment", id: "1", text: "he" },
        { type: "partial_segment", id: "2", text: "wor" },
      ],
      { finals: [], partials: [["2", "wor"]] },
    ],
    [
      "a final with the partial's id replaces it",
      [
        { type: "partial_segment", id: "1", text: "hel" },
        { type: "segment", id: "1", text: "hello" },
      ],
      { finals: [["1", "hello"]], partials: [] },
    ],
    [
      "a final with another id keeps the partial",
      [
        { type: "partial_segment", id: "2", text: "wor" },
        { type: "segment", id: "1", text: "hello" },
      ],
      { finals: [["1", "hello"]], partials: [["2", "wor"]] },
    ],
    [
      "a final with an existing id replaces it in place",
      [
        { type: "segment", id: "1", text: "a" },
        { type: "segment", id: "2", text: "b" },
        { type: "segment", id: "1", text: "A" },
      ],
      {
        finals: [
          ["1", "A"],
          ["2", "b"],
        ],
        partials: [],
      },
    ],
    [
      "speakers_update replaces the finals and clears partials",
      [
        { type: "segment", id: "1", text: "a" },
        { type: "partial_segment", id: "2", text: "b" },
        {
          type: "speakers_update",
          segments: [
            { id: "9", text: "z" },
            { id: "1", text: "a" },
          ],
        },
      ],
      {
        finals: [
          ["9", "z"],
          ["1", "a"],
        ],
        partials: [],
      },
    ],
    [
      "an empty speakers_update empties the transcript",
      [
        { type: "segment", id: "1", text: "a" },
        { type: "speakers_update", segments: [] },
      ],
      { finals: [], partials: [] },
    ],
    [
      "partial_reset clears partials only",
      [
        { type: "segment", id: "1", text: "a" },
        { type: "partial_segment", id: "2", text: "b" },
        { type: "partial_reset" },
      ],
      { finals: [["1", "a"]], partials: [] },
    ],
    [
      "other frames change nothing",
      [
        { type: "segment", id: "1", text: "a" },
        { type: "recording_state", state: "paused" },
      ],
      { finals: [["1", "a"]], partials: [] },
    ],
  ])("%s", (_name, frames, expected) => {
    expect(rows(apply(frames))).toEqual(expected);
  });

  it("marks speakers_update entries final and reports the segment a frame carried", () => {
    const ctx = context();
    const updated = mergeFrame(
      { finals: [], partials: [] },
      { type: "speakers_update", segments: [{ id: "1" }] },
      ctx,
    );
    expect(updated.transcript.finals[0]?.isFinal).toBe(true);
    expect(updated.segment).toBeNull();
    const partial = mergeFrame(
      updated.transcript,
      { type: "partial_segment", id: "2", text: "x" },
      ctx,
    );
    expect(partial.segment).toMatchObject({ id: "2", isFinal: false, text: "x" });
  });
});
