import { describe, expect, it, vi } from "vitest";
import type { StoredSegment } from "@/api/meetingDetail";
import { exportText, readDownloadEvent, transcriptFileName, type SaveOutcome } from "./exportFile";

// The shell's runtime exists only inside the desktop program.
vi.mock("@/lib/desktop-runtime", () => ({ onDesktopEvent: () => () => {} }));

describe("transcript file name", () => {
  const day = new Date(2026, 11, 7, 23, 30);
  it.each<[string, string, string]>([
    ["a plain name", "Weekly sync", "Weekly_sync_2026-12-07.txt"],
    ["a colon and spaces", "  Design review: Q4 plan  ", "Design_review__Q4_plan_2026-12-07.txt"],
    ["runs of refused characters", 'a\\/b*?"<>|c', "a_b_c_2026-12-07.txt"],
    ["tabs and new lines", "one\t\ttwo\nthree", "one_two_three_2026-12-07.txt"],
    ["an empty name", "   ", "meeting_2026-12-07.txt"],
    ["a name of refused characters only", "///", "__2026-12-07.txt"],
    ["a long name cut to 80", "x".repeat(100), `${"x".repeat(80)}_2026-12-07.txt`],
    ["a name of wide characters cut to 80", "会".repeat(81), `${"会".repeat(80)}_2026-12-07.txt`],
    [
      "an emoji at the cut stays whole",
      `${"y".repeat(79)}🎉z`,
      `${"y".repeat(79)}🎉_2026-12-07.txt`,
    ],
  ])("%s", (_name, meetingName, fileName) => {
    expect(transcriptFileName(meetingName, day)).toBe(fileName);
  });
});

const row = (sequence: number, start: number, speaker: string, text: string): StoredSegment => ({
  id: `s${sequence}`,
  sequence,
  speaker,
  text,
  start,
  end: start + 2,
  is_important: true,
});
const headings = { summary: "Summary", important: "Important", transcript: "Transcript" };
const transcript = "Weekly\n\n[00:00:01] Ann: Hello\n\nNotes\n[00:00:05] Ann: ship\n";

describe("export text", () => {
  // Proves the summary and the important rows come first, each only when there is one, and that
  // the server's transcript with notes follows unchanged.
  it.each<[string, Parameters<typeof exportText>[1], string]>([
    ["nothing to add", { summary: null, important: [] }, transcript],
    ["a blank summary", { summary: "  \n ", important: [] }, transcript],
    [
      "a summary",
      { summary: "Decided to ship.\n", important: [] },
      `Summary\nDecided to ship.\n\nTranscript\n${transcript}`,
    ],
    [
      "important rows in order of speech, with the meeting's speaker names",
      {
        summary: undefined,
        important: [row(9, 3725.6, "S2", "Budget is due"), row(2, 65, "S1", "Hello")],
        speakerLabels: { S1: "Ann" },
      },
      `Important\n[00:01:05] Ann: Hello\n[01:02:05] S2: Budget is due\n\nTranscript\n${transcript}`,
    ],
    [
      "both",
      { summary: "Ship it.", important: [row(1, 0, "Ann", "Go")] },
      `Summary\nShip it.\n\nImportant\n[00:00:00] Ann: Go\n\nTranscript\n${transcript}`,
    ],
  ])("%s", (_name, extras, expected) => {
    expect(exportText(transcript, extras, headings)).toBe(expected);
  });
});

describe("the shell's download report", () => {
  // Every payload comes from outside the page: only the two documented shapes count.
  it.each<[string, unknown, SaveOutcome | null]>([
    [
      "a saved file",
      { file: "/home/ann/Downloads/Weekly.txt", saved: true },
      { kind: "saved", file: "/home/ann/Downloads/Weekly.txt" },
    ],
    [
      "a failure with its reason",
      { file: "/x", saved: false, error: "disk full" },
      { kind: "failed", error: "disk full" },
    ],
    ["a failure without a reason", { saved: false, error: 42 }, { kind: "failed", error: "" }],
    ["saved without a file", { saved: true }, null],
    ["saved with an empty file", { file: "", saved: true }, null],
    ["a saved flag that is a string", { file: "/x", saved: "true" }, null],
    ["a string", "saved", null],
    ["null", null, null],
  ])("%s", (_name, payload, expected) => {
    expect(readDownloadEvent(payload)).toEqual(expected);
  });
});
