import { describe, expect, it } from "vitest";
import {
  attemptAllowed,
  automaticSummaryDue,
  finalSummaryDue,
  finishAttempt,
  initialSchedule,
  manualSummaryAllowed,
  newTranscriptCount,
  retryWaitMs,
  startAttempt,
  summaryDue,
  type ScheduleInputs,
  type ScheduleState,
} from "./summaryRules";
import { meetingTranscriptRows } from "../stream/transcriptRows";

const second = 1000;
const minute = 60 * second;

describe("new transcript count", () => {
  const mixed = [
    { text: "a", is_final: true },
    { text: "   ", is_final: true },
    { text: "b" },
    { text: "live final", isFinal: true },
    { text: "live partial", isFinal: false },
    { text: "stored draft", is_final: false },
  ];
  it.each<[string, number | null, number]>([
    ["counts final, non-blank rows when nothing is summarised", null, 3],
    ["drops the rows up to the cursor", 0, 2],
    ["never goes below 0", 9, 0],
  ])("%s", (_name, cursor, expected) => {
    expect(newTranscriptCount(mixed, cursor)).toBe(expected);
  });

  it("counts a folded live row as the stored rows it stands for", () => {
    const rows = [
      { text: "stored", is_final: true },
      { text: "folded three", isFinal: true, segmentIds: ["n1", "n2", "n3"] },
      { text: "spoken now", isFinal: false, segmentIds: ["p"] },
    ];
    expect(newTranscriptCount(rows, null)).toBe(4);
    expect(newTranscriptCount(rows, 0)).toBe(3);
  });

  it("finds nothing new in the finals a reload replays, and each final spoken since", () => {
    const stored = [0, 1, 2].map((sequence) => ({
      id: `s${sequence}`,
      sequence,
      speaker: "A",
      text: `row ${sequence}`,
      start: sequence,
      end: sequence + 0.5,
    }));
    const final = (id: string, start: number) => ({
      id,
      createdAt: "T",
      speaker: "A",
      text: id,
      start,
      end: start + 0.5,
      isFinal: true,
      translationIsFinal: true,
      translationPending: false,
    });
    const replayed = stored.map((row) => final(row.id, row.start));
    const shown = (live: ReturnType<typeof final>[]) =>
      meetingTranscriptRows(stored, live, { fold: true, meetingIsLive: true });
    expect(newTranscriptCount(shown(replayed), 2)).toBe(0);
    expect(newTranscriptCount(shown([...replayed, final("n1", 3), final("n2", 4)]), 2)).toBe(2);
  });
});

describe("when an automatic summary is due", () => {
  const at = (inputs: Partial<ScheduleInputs>): ScheduleInputs => ({
    now: 100 * minute,
    newRows: 0,
    lastSummaryAt: null,
    cycleStartedAt: null,
    elapsedMs: 0,
    ...inputs,
  });
  const now = 100 * minute;
  it.each<[string, Partial<ScheduleInputs>, boolean]>([
    [
      "first summary: 40 rows before 3 minutes of meeting",
      { newRows: 40, elapsedMs: 179 * second },
      false,
    ],
    [
      "first summary: 40 rows at 3 minutes of meeting",
      { newRows: 40, elapsedMs: 3 * minute },
      true,
    ],
    ["first summary: 29 rows are too few", { newRows: 29, elapsedMs: 10 * minute }, false],
    [
      "first of a new cycle counts from the cycle's start",
      { newRows: 30, lastSummaryAt: now - 20 * minute, cycleStartedAt: now - 3 * minute },
      true,
    ],
    [
      "a cycle that started 2 minutes ago is not old enough",
      { newRows: 30, lastSummaryAt: now - 20 * minute, cycleStartedAt: now - 2 * minute },
      false,
    ],
    [
      "next summary: 100 rows after 9 minutes",
      { newRows: 100, lastSummaryAt: now - 9 * minute },
      false,
    ],
    [
      "next summary: 99 rows after 10 minutes",
      { newRows: 99, lastSummaryAt: now - 10 * minute },
      false,
    ],
    [
      "next summary: 100 rows after 10 minutes",
      { newRows: 100, lastSummaryAt: now - 10 * minute },
      true,
    ],
    [
      "a cycle that started before the last summary is not a first summary",
      { newRows: 40, lastSummaryAt: now - 5 * minute, cycleStartedAt: now - 30 * minute },
      false,
    ],
  ])("%s", (_name, inputs, due) => {
    expect(summaryDue(at(inputs))).toBe(due);
  });
});

describe("retry gate", () => {
  it.each<[number, number]>([
    [0, 15 * second],
    [1, 30 * second],
    [2, 60 * second],
    [3, 120 * second],
    [6, 120 * second],
  ])("after %i failed attempts more rows wait %i ms", (failed, wait) => {
    expect(retryWaitMs(failed)).toBe(wait);
  });

  // The last attempt was at 0 s with 40 new rows.
  it.each<[string, number, number, number, number, boolean]>([
    ["same rows before the next attempt time", 2, 55, 54, 40, false],
    ["same rows at the next attempt time", 2, 55, 55, 40, true],
    ["more rows before the backoff (60 s after two failures)", 2, 100, 59, 41, false],
    ["more rows once the backoff passed", 2, 100, 60, 41, true],
    ["the backoff passed but no more rows", 2, 100, 90, 40, false],
  ])("%s", (_name, failedAttempts, nextAttemptAt, now, newRows, allowed) => {
    const state: ScheduleState = {
      lastAttemptRows: 40,
      lastAttemptAt: 0,
      nextAttemptAt: nextAttemptAt * second,
      failedAttempts,
    };
    expect(attemptAllowed(state, now * second, newRows)).toBe(allowed);
  });
});

describe("an attempt and its answer", () => {
  const sent = startAttempt({ ...initialSchedule, failedAttempts: 3 }, 180 * second, 40);

  it("remembers the attempt and holds the next one 55 s", () => {
    expect(sent).toEqual({
      lastAttemptRows: 40,
      lastAttemptAt: 180 * second,
      nextAttemptAt: 235 * second,
      failedAttempts: 3,
    });
  });

  it.each<[string, boolean | null, Partial<ScheduleState>, number | null]>([
    [
      "a written summary clears the failures",
      true,
      { failedAttempts: 0, nextAttemptAt: 235 * second },
      null,
    ],
    [
      "a kept summary is tried again 12 s later",
      false,
      { failedAttempts: 4, nextAttemptAt: 192 * second },
      12 * second,
    ],
    [
      "a failed request counts as a failure",
      null,
      { failedAttempts: 4, nextAttemptAt: 235 * second },
      null,
    ],
  ])("%s", (_name, generated, expected, recheck) => {
    const after = finishAttempt(sent, generated);
    expect(after.state).toMatchObject(expected);
    expect(after.recheckInMs).toBe(recheck);
  });

  it("retries a kept summary at the 12-second check with unchanged rows", () => {
    const { state } = finishAttempt(sent, false);
    const inputs = (now: number): ScheduleInputs => ({
      now,
      newRows: 40,
      lastSummaryAt: null,
      cycleStartedAt: null,
      elapsedMs: now,
    });
    expect(automaticSummaryDue(state, inputs(191 * second))).toBe(false);
    expect(automaticSummaryDue(state, inputs(192 * second))).toBe(true);
  });
});

describe("a user's request", () => {
  const now = 10 * minute;
  it.each<[string, number, number | null, boolean, boolean]>([
    ["5 rows, 60 s after the last summary", 5, now - minute, false, true],
    ["4 rows are too few", 4, now - 10 * minute, false, false],
    ["59 s after the last summary is too soon", 50, now - 59 * second, false, false],
    ["no summary yet needs only the rows", 5, null, false, true],
    ["a request with options goes at any time", 0, now, true, true],
  ])("%s", (_name, newRows, lastSummaryAt, withOptions, allowed) => {
    expect(manualSummaryAllowed(newRows, lastSummaryAt, now, withOptions)).toBe(allowed);
  });
});

describe("the end-of-meeting summary", () => {
  it.each<[number, boolean, boolean]>([
    [99, false, false],
    [100, false, true],
    [4, true, false],
    [5, true, true],
  ])("%i new rows, ended with a summary mail: %s", (newRows, endedWithMail, due) => {
    expect(finalSummaryDue(newRows, endedWithMail)).toBe(due);
  });
});
