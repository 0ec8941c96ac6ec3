// When a meeting's summary may be written: the rows it has not covered yet, the automatic
// schedule of a live meeting, and the gates of a user's and the end-of-meeting request.

/** The schedule's figures. */
export const summaryTiming = {
  checkIntervalMs: 60_000,
  firstSummaryAgeMs: 180_000,
  firstSummaryRows: 30,
  nextSummaryAgeMs: 600_000,
  nextSummaryRows: 100,
  retryBaseMs: 15_000,
  retryLongestMs: 120_000,
  nextAttemptMs: 55_000,
  notGeneratedRetryMs: 12_000,
  manualRows: 5,
  manualAgeMs: 60_000,
  finalRows: 100,
  finalRowsWithMail: 5,
} as const;

/**
 * A transcript row as the count sees it: stored rows carry `is_final`, live rows `isFinal` and
 * the ids of the stored rows they stand for (several for a folded row).
 */
export type CountedRow = {
  text: string;
  is_final?: boolean | null;
  isFinal?: boolean;
  segmentIds?: readonly string[];
};

/**
 * Final, non-blank rows (stored and live) past the summary's cursor, the last sequence it
 * covers; never below 0. A folded live row counts as the stored rows it becomes, as the cursor
 * counts them.
 */
export function newTranscriptCount(rows: readonly CountedRow[], cursor: number | null): number {
  const finals = rows
    .filter((row) => row.is_final !== false && row.isFinal !== false && row.text.trim() !== "")
    .reduce((count, row) => count + (row.segmentIds?.length ?? 1), 0);
  return Math.max(0, cursor === null ? finals : finals - (cursor + 1));
}

/** What the automatic schedule reads at a check; times in milliseconds since the epoch. */
export type ScheduleInputs = {
  now: number;
  newRows: number;
  lastSummaryAt: number | null;
  cycleStartedAt: number | null;
  /** How long the meeting has run, for a first summary with no time to count from. */
  elapsedMs: number;
};

/** What the schedule remembers between attempts. */
export type ScheduleState = {
  lastAttemptRows: number;
  lastAttemptAt: number | null;
  /** The earliest time of the next attempt. */
  nextAttemptAt: number;
  failedAttempts: number;
};

export const initialSchedule: ScheduleState = {
  lastAttemptRows: 0,
  lastAttemptAt: null,
  nextAttemptAt: 0,
  failedAttempts: 0,
};

/** Whether the next summary opens a cycle: none yet, or the cycle began after the last one. */
export function isFirstOfCycle(lastSummaryAt: number | null, cycleStartedAt: number | null) {
  return lastSummaryAt === null || (cycleStartedAt !== null && cycleStartedAt > lastSummaryAt);
}

/** Whether enough time and rows have come since the summary (or the cycle's start). */
export function summaryDue(inputs: ScheduleInputs): boolean {
  const first = isFirstOfCycle(inputs.lastSummaryAt, inputs.cycleStartedAt);
  const reference = first ? inputs.cycleStartedAt : inputs.lastSummaryAt;
  const age = reference === null ? inputs.elapsedMs : inputs.now - reference;
  return first
    ? age >= summaryTiming.firstSummaryAgeMs && inputs.newRows >= summaryTiming.firstSummaryRows
    : age >= summaryTiming.nextSummaryAgeMs && inputs.newRows >= summaryTiming.nextSummaryRows;
}

/** How long after a failed attempt more rows may try again: 15 s doubling, at most 120 s. */
export function retryWaitMs(failedAttempts: number): number {
  return Math.min(summaryTiming.retryBaseMs * 2 ** failedAttempts, summaryTiming.retryLongestMs);
}

/** Whether an attempt may go out now: its time has come, or rows grew and the wait passed. */
export function attemptAllowed(state: ScheduleState, now: number, newRows: number): boolean {
  if (now >= state.nextAttemptAt) return true;
  return (
    state.lastAttemptAt !== null &&
    newRows > state.lastAttemptRows &&
    now - state.lastAttemptAt >= retryWaitMs(state.failedAttempts)
  );
}

/** Whether the automatic schedule sends a request at this check. */
export function automaticSummaryDue(state: ScheduleState, inputs: ScheduleInputs): boolean {
  return summaryDue(inputs) && attemptAllowed(state, inputs.now, inputs.newRows);
}

/** The state while a request is out. */
export function startAttempt(state: ScheduleState, now: number, newRows: number): ScheduleState {
  return {
    ...state,
    lastAttemptRows: newRows,
    lastAttemptAt: now,
    nextAttemptAt: now + summaryTiming.nextAttemptMs,
  };
}

/**
 * The state after the answer: `generated` is the backend's word, null for a failed request.
 * `recheckInMs` asks for a check that long after the answer.
 */
export function finishAttempt(
  state: ScheduleState,
  generated: boolean | null,
): { state: ScheduleState; recheckInMs: number | null } {
  const attemptAt = state.lastAttemptAt ?? 0;
  if (generated === true) {
    return {
      state: {
        ...state,
        failedAttempts: 0,
        nextAttemptAt: attemptAt + summaryTiming.nextAttemptMs,
      },
      recheckInMs: null,
    };
  }
  if (generated === false) {
    return {
      state: {
        ...state,
        failedAttempts: state.failedAttempts + 1,
        nextAttemptAt: attemptAt + summaryTiming.notGeneratedRetryMs,
      },
      recheckInMs: summaryTiming.notGeneratedRetryMs,
    };
  }
  return { state: { ...state, failedAttempts: state.failedAttempts + 1 }, recheckInMs: null };
}

/**
 * Whether a user's request may go: with options always; without, only after 5 new rows and
 * 60 s since the last summary.
 */
export function manualSummaryAllowed(
  newRows: number,
  lastSummaryAt: number | null,
  now: number,
  withOptions: boolean,
): boolean {
  if (withOptions) return true;
  return (
    newRows >= summaryTiming.manualRows &&
    (lastSummaryAt === null || now - lastSummaryAt >= summaryTiming.manualAgeMs)
  );
}

/** Whether an ended meeting gets a final summary: 100 new rows, or 5 with a summary mail. */
export function finalSummaryDue(newRows: number, endedWithMail: boolean): boolean {
  return newRows >= (endedWithMail ? summaryTiming.finalRowsWithMail : summaryTiming.finalRows);
}
