// Which transcript rows a live meeting shows: the stored transcript, then the live rows it does not
// hold yet, the owner's own finals folded. Finals already stored drop out by their segment id
// before folding: the ready frame replays every stored final, and a folded row never matches one.
import type { LiveTranscript, TranscriptSegment } from "@/api/speech";

/** Finals of one speaker closer than this (end to next start) show as one row to the owner. */
export const FOLD_GAP_SECONDS = 1.5;

function joined(first: string | undefined, second: string | undefined): string | undefined {
  if (first === undefined || first === "") return second;
  if (second === undefined || second === "") return first;
  return `${first} ${second}`;
}

/** A live segment as shown: with the ids of the stored rows it stands for (several once folded). */
export type ShownSegment = TranscriptSegment & { segmentIds: string[] };

/** The id of the stored row a live segment becomes. */
export function storedIdOf(segment: TranscriptSegment): string {
  return segment.segmentId ?? segment.id;
}

function shownSegment(segment: TranscriptSegment): ShownSegment {
  return { ...segment, segmentIds: [storedIdOf(segment)] };
}

/**
 * Folds `next` into `row`: texts joined by a space, the later end, the other fields from the
 * earlier row. Translations are joined like the texts, so a folded row never loses one.
 */
function fold(row: ShownSegment, next: TranscriptSegment): ShownSegment {
  const folded: ShownSegment = {
    ...row,
    segmentIds: [...row.segmentIds, storedIdOf(next)],
    text: joined(row.text, next.text) ?? "",
    end: next.end,
    translationIsFinal: row.translationIsFinal && next.translationIsFinal,
    translationPending: row.translationPending || next.translationPending,
  };
  const translationText = joined(row.translationText, next.translationText);
  const translationDraft = joined(row.translationDraft, next.translationDraft);
  if (translationText !== undefined) folded.translationText = translationText;
  if (translationDraft !== undefined) folded.translationDraft = translationDraft;
  return folded;
}

/**
 * The owner's live transcript: finals in order, each folded into the row before it when both
 * have the same speaker and it starts less than 1.5 s after that row ends (unless the recording
 * is marked `live_source`), then the partials.
 */
export function ownerTranscriptRows(
  transcript: LiveTranscript,
  liveSource = false,
): ShownSegment[] {
  const rows: ShownSegment[] = [];
  for (const final of transcript.finals) {
    const previous = rows.at(-1);
    const folds =
      !liveSource &&
      previous !== undefined &&
      previous.speaker === final.speaker &&
      final.start - previous.end < FOLD_GAP_SECONDS;
    if (folds) rows[rows.length - 1] = fold(previous, final);
    else rows.push(shownSegment(final));
  }
  return [...rows, ...transcript.partials.map(shownSegment)];
}

/** The fields of a stored transcript row that the combination compares. */
export type StoredRowFields = {
  id: string;
  speaker: string;
  text: string;
  start: number;
  end: number;
};

/** A live segment as a transcript row: numbered -1, -2, ... in the order of the live list. */
export type LiveRow = ShownSegment & { sequence: number };

/** A live row past the stored ones by more than this is new even when its key matches. */
const LIVE_TAIL_SECONDS = 0.25;

function tenths(seconds: number): string {
  return (Math.round(seconds * 10) / 10).toFixed(1);
}

function rowKey(row: StoredRowFields): string {
  return JSON.stringify([row.speaker, row.text, tenths(row.start), tenths(row.end)]);
}

/**
 * The stored rows followed by the live rows they do not already hold: a live row is added when it
 * is partial, ends more than 0.25 s after the last stored row, or its speaker, text and times (to
 * a tenth of a second) match no stored row. A meeting that is not live and has no live rows shows
 * the stored rows only.
 */
export function combineTranscriptRows<S extends StoredRowFields>(
  stored: S[],
  live: ShownSegment[],
  meetingIsLive: boolean,
): Array<S | LiveRow> {
  if (!meetingIsLive && live.length === 0) return stored;
  const storedKeys = new Set(stored.map(rowKey));
  const lastStoredEnd = stored.at(-1)?.end ?? Number.NEGATIVE_INFINITY;
  const added = live
    .map((segment, index): LiveRow => ({ ...segment, sequence: -(index + 1) }))
    .filter(
      (row) =>
        !row.isFinal || row.end > lastStoredEnd + LIVE_TAIL_SECONDS || !storedKeys.has(rowKey(row)),
    );
  return [...stored, ...added];
}

/** How the live segments of a meeting that is not finished join its stored rows. */
export type MeetingRowsOptions = {
  /** The owner's own session: its finals fold (a viewer sees them unfolded). */
  fold: boolean;
  meetingIsLive: boolean;
};

/**
 * The rows of a meeting that is not finished: `live` (finals then partials, as a session keeps
 * them) without the finals whose segment id is stored, folded for the owner, then combined with
 * the stored rows.
 */
export function meetingTranscriptRows<S extends StoredRowFields>(
  stored: S[],
  live: TranscriptSegment[],
  { fold, meetingIsLive }: MeetingRowsOptions,
): Array<S | LiveRow> {
  const storedIds = new Set(stored.map((row) => row.id));
  const unstored = live.filter(
    (segment) => !segment.isFinal || !storedIds.has(storedIdOf(segment)),
  );
  const shown = fold
    ? ownerTranscriptRows({
        finals: unstored.filter((segment) => segment.isFinal),
        partials: unstored.filter((segment) => !segment.isFinal),
      })
    : unstored.map(shownSegment);
  return combineTranscriptRows(stored, shown, meetingIsLive);
}
