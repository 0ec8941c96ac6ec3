import { describe, expect, it } from "vitest";
import type { TranscriptSegment } from "@/api/speech";
import { meetingSummary, type ReportSource } from "./stateReport";

function segment(text: string, fields: Partial<TranscriptSegment> = {}): TranscriptSegment {
  return {
    id: text,
    createdAt: "",
    speaker: "Lan",
    text,
    start: 0,
    end: 1,
    isFinal: true,
    translationIsFinal: true,
    translationPending: false,
    ...fields,
  };
}

const source: ReportSource = {
  meeting: { id: "r1", project_id: "p1", name: "Planning", status: "uploading", scheduled: null },
  state: "recording",
  elapsedSeconds: 42,
  finals: [segment("first"), segment("second", { speaker: "Minh", translationText: "thứ hai" })],
  partials: [],
  isOperator: true,
};

describe("the summary a meeting view reports", () => {
  it("carries the meeting, the session and the last final line", () => {
    expect(meetingSummary(source)).toEqual({
      projectId: "p1",
      recordingId: "r1",
      recordingName: "Planning",
      state: "recording",
      scheduled: false,
      elapsedSeconds: 42,
      latestText: "second",
      latestTranslationText: "thứ hai",
      latestSpeaker: "Minh",
      isOperator: true,
    });
  });

  // Proves which line is latest and which state a meeting without a session reports.
  it.each<[string, Partial<ReportSource>, Partial<ReturnType<typeof meetingSummary>>]>([
    [
      "a partial being spoken",
      { partials: [segment("third", { isFinal: false, translationDraft: "ba" })] },
      { latestText: "third", latestTranslationText: "ba", latestSpeaker: "Lan" },
    ],
    ["no line yet", { finals: [] }, { latestText: "", latestSpeaker: "" }],
    [
      "a finished meeting",
      { state: "idle", meeting: { ...source.meeting, status: "done" } },
      { state: "done" },
    ],
    ["a meeting not started", { state: "idle" }, { state: "idle" }],
    [
      "a scheduled meeting watched by an attendee",
      { meeting: { ...source.meeting, scheduled: true }, isOperator: false },
      { scheduled: true, isOperator: false },
    ],
  ])("%s", (_name, change, expected) => {
    expect(meetingSummary({ ...source, ...change })).toMatchObject(expected);
  });
});
