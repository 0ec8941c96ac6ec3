import { describe, expect, it } from "vitest";
import type { TranscriptSegment } from "@/api/speech";
import {
  combineTranscriptRows,
  meetingTranscriptRows,
  ownerTranscriptRows,
  type ShownSegment,
  type StoredRowFields,
} from "./transcriptRows";

function seg(
  id: string,
  speaker: string,
  text: string,
  start: number,
  end: number,
  extra: Partial<TranscriptSegment> = {},
): TranscriptSegment {
  return {
    id,
    createdAt: `T-${id}`,
    speaker,
    text,
    start,
    end,
    isFinal: true,
    translationIsFinal: true,
    translationPending: false,
    ...extra,
  };
}

type Shown = [text: string, start: number, end: number];
const shown = (rows: TranscriptSegment[]): Shown[] => rows.map((r) => [r.text, r.start, r.end]);
const unfolded = (segment: TranscriptSegment): ShownSegment => ({
  ...segment,
  segmentIds: [segment.id],
});

describe("ownerTranscriptRows", () => {
  it.each<[string, TranscriptSegment[], Shown[]]>([
    [
      "folds one speaker's finals 1.2 s apart",
      [seg("1", "A", "Hello", 0, 2), seg("2", "A", "there", 3.2, 4)],
      [["Hello there", 0, 4]],
    ],
    [
      "keeps finals 1.5 s apart",
      [seg("1", "A", "Hello", 0, 2), seg("2", "A", "there", 3.5, 4)],
      [
        ["Hello", 0, 2],
        ["there", 3.5, 4],
      ],
    ],
    [
      "keeps other speakers apart",
      [seg("1", "A", "Hi", 0, 1), seg("2", "B", "Yo", 1.1, 2)],
      [
        ["Hi", 0, 1],
        ["Yo", 1.1, 2],
      ],
    ],
    [
      "folds a run into one row measured from its latest end",
      [seg("1", "A", "a", 0, 1), seg("2", "A", "b", 2, 3), seg("3", "A", "c", 4.4, 5)],
      [["a b c", 0, 5]],
    ],
    [
      "folds overlapping finals",
      [seg("1", "A", "a", 0, 3), seg("2", "A", "b", 2, 4)],
      [["a b", 0, 4]],
    ],
    [
      "joins without a double space when one text is empty",
      [seg("1", "A", "", 0, 1), seg("2", "A", "b", 1, 2)],
      [["b", 0, 2]],
    ],
  ])("%s", (_name, finals, expected) => {
    expect(shown(ownerTranscriptRows({ finals, partials: [] }))).toEqual(expected);
  });

  it("keeps the earlier row's other fields and both translations", () => {
    const rows = ownerTranscriptRows({
      finals: [
        seg("1", "A", "Hello", 0, 2, { translationText: "Xin chào", sourceLanguage: "en" }),
        seg("2", "A", "there", 2.5, 3, {
          translationText: "bạn",
          translationIsFinal: false,
          translationDraft: "ơi",
        }),
      ],
      partials: [],
    });
    expect(rows).toEqual([
      {
        ...seg("1", "A", "Hello there", 0, 3),
        segmentIds: ["1", "2"],
        sourceLanguage: "en",
        translationText: "Xin chào bạn",
        translationIsFinal: false,
        translationDraft: "ơi",
      },
    ]);
  });

  it("shows the partials after the finals, unfolded", () => {
    const partial = seg("p", "A", "and", 3.1, 3.5, { isFinal: false });
    const rows = ownerTranscriptRows({ finals: [seg("1", "A", "so", 0, 3)], partials: [partial] });
    expect(shown(rows)).toEqual([
      ["so", 0, 3],
      ["and", 3.1, 3.5],
    ]);
  });

  it("does not fold a live_source recording", () => {
    const finals = [seg("1", "A", "Hello", 0, 2), seg("2", "A", "there", 3.2, 4)];
    expect(ownerTranscriptRows({ finals, partials: [] }, true)).toEqual(finals.map(unfolded));
  });
});

type Stored = StoredRowFields & { sequence: number };
const stored: Stored[] = [
  { id: "s0", sequence: 0, speaker: "A", text: "one", start: 0, end: 2 },
  { id: "s1", sequence: 1, speaker: "B", text: "two", start: 2.04, end: 4 },
];

describe("combineTranscriptRows", () => {
  it.each<[string, TranscriptSegment[], boolean, Array<number>]>([
    ["shows stored rows only when not live and nothing live", [], false, [0, 1]],
    [
      "adds a partial even when it matches",
      [seg("x", "B", "two", 2, 4, { isFinal: false })],
      true,
      [0, 1, -1],
    ],
    [
      "drops a live final already stored (times to a tenth)",
      [seg("x", "B", "two", 2.01, 3.96)],
      true,
      [0, 1],
    ],
    ["adds a live final with other text", [seg("x", "B", "two!", 2, 4)], true, [0, 1, -1]],
    [
      "adds a live final ending well after the stored ones",
      [seg("x", "B", "two", 2, 4), seg("y", "A", "one", 0, 4.3)],
      true,
      [0, 1, -2],
    ],
    [
      "numbers live rows by their place in the live list",
      [seg("a", "A", "one", 0, 2), seg("b", "C", "three", 4, 6)],
      false,
      [0, 1, -2],
    ],
  ])("%s", (_name, live, isLive, sequences) => {
    const rows = combineTranscriptRows(stored, live.map(unfolded), isLive);
    expect(rows.map((row) => row.sequence)).toEqual(sequences);
  });

  it("adds a stored-looking live final that ends past the last stored row", () => {
    const earlierLonger: Stored[] = [
      { id: "s0", sequence: 0, speaker: "A", text: "one", start: 0, end: 5 },
      { id: "s1", sequence: 1, speaker: "B", text: "two", start: 2, end: 4 },
    ];
    const live = [seg("x", "A", "one", 0, 5), seg("y", "B", "two", 2, 4.04)].map(unfolded);
    expect(combineTranscriptRows(earlierLonger, live, true).map((row) => row.sequence)).toEqual([
      0, 1, -1,
    ]);
  });

  it("shows every live row when nothing is stored", () => {
    const rows = combineTranscriptRows(
      [],
      [seg("a", "A", "x", 0, 1), seg("b", "A", "y", 1, 2)].map(unfolded),
      true,
    );
    expect(rows.map((row) => [row.sequence, row.text])).toEqual([
      [-1, "x"],
      [-2, "y"],
    ]);
  });
});

// A reload or a resume: the page loaded three stored rows, and the ready frame replays their finals
// (one speaker, less than 1.5 s apart, so the owner folds them) before the session goes on.
describe("meetingTranscriptRows", () => {
  const storedGroup: Stored[] = [
    { id: "s0", sequence: 0, speaker: "A", text: "hello there", start: 0, end: 1 },
    { id: "s1", sequence: 1, speaker: "A", text: "how are you", start: 1.5, end: 2.5 },
    { id: "s2", sequence: 2, speaker: "A", text: "fine thanks", start: 3, end: 4 },
  ];
  const replayed = storedGroup.map((row) => seg(row.id, row.speaker, row.text, row.start, row.end));
  const partial = seg("p", "A", "so then", 9, 9.5, { isFinal: false });
  const tail = [seg("n1", "A", "and yourself", 4.5, 5), seg("n2", "A", "great news", 5.2, 6)];
  const storedTexts = storedGroup.map((row) => row.text);

  it.each<[string, Stored[], TranscriptSegment[], boolean, string[]]>([
    ["a replayed fold group, for the owner", storedGroup, replayed, true, storedTexts],
    ["a replayed fold group, for a viewer", storedGroup, replayed, false, storedTexts],
    [
      "a replayed group with the partial spoken now",
      storedGroup,
      [...replayed, partial],
      true,
      [...storedTexts, "so then"],
    ],
    [
      "a new tail that would fold into the stored group: folded on its own",
      storedGroup,
      [...replayed, ...tail],
      true,
      [...storedTexts, "and yourself great news"],
    ],
    [
      "a new tail seen by a viewer: unfolded",
      storedGroup,
      [...replayed, ...tail, partial],
      false,
      [...storedTexts, "and yourself", "great news", "so then"],
    ],
    [
      "finals stored after the page loaded: they show live, folded with the tail",
      storedGroup.slice(0, 1),
      [...replayed, ...tail],
      true,
      ["hello there", "how are you fine thanks and yourself great news"],
    ],
    [
      "finals whose frame id differs from their stored row's",
      storedGroup,
      [
        ...replayed.map((final) => ({ ...final, id: `item-${final.id}`, segmentId: final.id })),
        ...tail,
      ],
      true,
      [...storedTexts, "and yourself great news"],
    ],
    [
      "a replayed final relabelled since: the stored row stands",
      storedGroup,
      replayed.map((final) => ({ ...final, speaker: "B" })),
      true,
      storedTexts,
    ],
    ["nothing stored yet", [], [...replayed, partial], true, [storedTexts.join(" "), "so then"]],
  ])("%s", (_name, storedRows, live, fold, texts) => {
    const rows = meetingTranscriptRows(storedRows, live, { fold, meetingIsLive: true });
    expect(rows.map((row) => row.text)).toEqual(texts);
    const words = rows.flatMap((row) => row.text.split(" "));
    expect(new Set(words).size).toBe(words.length);
  });

  it("names the stored rows a folded live row stands for, and numbers live rows from -1", () => {
    const rows = meetingTranscriptRows(storedGroup, [...replayed, ...tail, partial], {
      fold: true,
      meetingIsLive: true,
    });
    expect(rows.slice(3)).toMatchObject([
      { sequence: -1, segmentIds: ["n1", "n2"] },
      { sequence: -2, segmentIds: ["p"], isFinal: false },
    ]);
  });

  it("shows the stored rows alone once the meeting is over and nothing is live", () => {
    expect(meetingTranscriptRows(storedGroup, [], { fold: true, meetingIsLive: false })).toBe(
      storedGroup,
    );
  });
});
