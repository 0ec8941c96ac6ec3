import { beforeEach, describe, expect, it, vi } from "vitest";
import { fetchMeetingDetail } from "./meetingDetail";
import {
  fetchImportantSegments,
  fetchTranscriptPage,
  fetchTranscriptSpeakers,
  markSegmentImportant,
  saveSpeakerLabels,
  transcriptPageParams,
  type TranscriptPageQuery,
} from "./transcriptPages";
import { resetSent, sent } from "./testing/restRecorder";

vi.mock("./rest", async () => (await import("./testing/restRecorder")).recordingRest());

beforeEach(resetSent);

describe("transcript page query", () => {
  // Proves the cursor goes by the order's name, blank filters and starts of 0 stay out.
  it.each<[string, TranscriptPageQuery, Record<string, string | number>]>([
    ["first page, oldest first", { newestFirst: false }, { limit: 50, order: "asc" }],
    [
      "next page, oldest first",
      { newestFirst: false, cursor: 49 },
      { limit: 50, order: "asc", after_sequence: 49 },
    ],
    [
      "next page, newest first",
      { newestFirst: true, cursor: 70 },
      { limit: 50, order: "desc", before_sequence: 70 },
    ],
    [
      "search and speaker",
      { newestFirst: false, search: "  budget ", speaker: "Speaker 2" },
      { limit: 50, order: "asc", q: "budget", speaker: "Speaker 2" },
    ],
    [
      "blank search, every speaker",
      { newestFirst: false, search: " ", speaker: "all" },
      { limit: 50, order: "asc" },
    ],
    [
      "duration from 0",
      { newestFirst: false, range: { start_duration: 0, end_duration: 300 } },
      { limit: 50, order: "asc", end_duration: 300 },
    ],
    [
      "numbers",
      { newestFirst: true, range: { start_index: 0, end_index: 0 } },
      { limit: 50, order: "desc", end_index: 0 },
    ],
    [
      "times",
      {
        newestFirst: false,
        range: { start_time: "2026-12-17T09:00:00.000Z", end_time: "2026-12-17T10:00:00.000Z" },
      },
      {
        limit: 50,
        order: "asc",
        start_time: "2026-12-17T09:00:00.000Z",
        end_time: "2026-12-17T10:00:00.000Z",
      },
    ],
  ])("%s", (_name, query, params) => {
    expect(transcriptPageParams(query)).toEqual(params);
  });
});

describe("transcript calls", () => {
  // Proves each call's method, path (ids percent-encoded), body and options.
  it.each<[string, () => Promise<unknown>, unknown[]]>([
    [
      "page",
      () => fetchTranscriptPage("r/1", { newestFirst: false, cursor: 9 }),
      [
        "get",
        "/api/v1/recordings/r%2F1/transcript-segments/page",
        { params: { limit: 50, order: "asc", after_sequence: 9 } },
      ],
    ],
    [
      "important list",
      () => fetchImportantSegments("r1"),
      ["get", "/api/v1/recordings/r1/transcript-segments/important"],
    ],
    [
      "speakers",
      () => fetchTranscriptSpeakers("r1"),
      ["get", "/api/v1/recordings/r1/transcript-segments/speakers"],
    ],
    [
      "mark",
      () => markSegmentImportant("r1", 7, true),
      ["patch", "/api/v1/recordings/r1/transcript-segments/7", { is_important: true }],
    ],
    [
      "labels",
      () => saveSpeakerLabels("r1", { "Speaker 1": "Ann" }),
      ["patch", "/api/v1/recordings/r1/speaker-labels", { speaker_labels: { "Speaker 1": "Ann" } }],
    ],
    [
      "detail of a finished meeting",
      () => fetchMeetingDetail("r1", { paged: true }),
      [
        "get",
        "/api/v1/recordings/r1/detail",
        { params: { transcript: "page", limit: 50, order: "asc" } },
      ],
    ],
    [
      "detail, newest first",
      () => fetchMeetingDetail("r1", { paged: true, newestFirst: true }),
      [
        "get",
        "/api/v1/recordings/r1/detail",
        { params: { transcript: "page", limit: 50, order: "desc" } },
      ],
    ],
    [
      "detail of a live meeting",
      () => fetchMeetingDetail("r1"),
      ["get", "/api/v1/recordings/r1/detail", { params: { transcript: "all" } }],
    ],
  ])("%s", async (_name, call, expected) => {
    sent.reply = { recording: { id: "r1" } };
    await call();
    expect(sent.calls).toEqual([expected]);
  });

  // Proves a page is read whether the server sends it bare or as `items`, and bare speaker names.
  it.each<[string, unknown]>([
    ["items", { items: [{ sequence: 1 }], has_more: false }],
    ["bare list", [{ sequence: 1 }]],
  ])("reads a page sent as %s", async (_name, reply) => {
    sent.reply = reply;
    expect(await fetchTranscriptPage("r1", { newestFirst: false })).toEqual([{ sequence: 1 }]);
  });

  it("reads speakers given as names or entries", async () => {
    sent.reply = ["Speaker 1", { speaker: "Speaker 2", label: "Bo", count: 3 }];
    expect(await fetchTranscriptSpeakers("r1")).toEqual([
      { speaker: "Speaker 1" },
      { speaker: "Speaker 2", label: "Bo", count: 3 },
    ]);
  });

  // Proves the detail's side lists default to empty when the server leaves them out.
  it("fills missing detail lists with empty ones", async () => {
    sent.reply = { recording: { id: "r1" }, transcript: [{ sequence: 0 }] };
    expect(await fetchMeetingDetail("r1")).toEqual({
      recording: { id: "r1" },
      transcript: [{ sequence: 0 }],
      notes: [],
      important_transcript: [],
      transcript_speakers: [],
      documents: [],
      participants: [],
    });
  });
});
