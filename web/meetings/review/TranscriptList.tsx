// The meeting's transcript: stored rows, then the live rows the stored ones do not hold yet.
import type { ReactNode } from "react";
import type { StoredSegment } from "@/api/meetingDetail";
import type { LiveRow } from "../stream/transcriptRows";
import { rowTime } from "../stream/rowDisplay";
import type { ReviewTexts } from "./texts";

/** One row to show, stored or live. */
export type TranscriptRow = StoredSegment | LiveRow;

function isFinalRow(row: TranscriptRow): boolean {
  return "isFinal" in row ? row.isFinal : row.is_final !== false;
}

/** The key of a row among its list's items. */
export const transcriptRowKey = (row: TranscriptRow) => `${row.sequence}:${row.id}`;

/** One row: its speaker, its time (or the speaking mark) and `actions`, then its text. */
export function TranscriptItem({
  row,
  speakerLabels,
  texts,
  actions,
}: {
  row: TranscriptRow;
  speakerLabels: Record<string, string>;
  texts: ReviewTexts;
  actions?: ReactNode;
}) {
  const final = isFinalRow(row);
  return (
    <li data-final={final ? "true" : "false"} className={final ? "" : "text-muted italic"}>
      <p className="text-caption text-muted">
        <span className="font-medium">{speakerLabels[row.speaker] ?? row.speaker}</span>{" "}
        {final ? rowTime(row.start, row.end) : texts.speaking} {actions}
      </p>
      <p>{row.text}</p>
    </li>
  );
}

/** The transcript list's classes: block layout, so rows added at its end lay out alone. */
export const transcriptListClass = "space-y-3";

/** The rows in the order given; a partial row reads as being spoken. */
export function TranscriptList({
  rows,
  speakerLabels,
  texts,
  rowActions,
}: {
  rows: TranscriptRow[];
  speakerLabels: Record<string, string>;
  texts: ReviewTexts;
  /** Controls shown beside a row's speaker and time (the important mark). */
  rowActions?: (row: TranscriptRow) => ReactNode;
}) {
  if (rows.length === 0) return <p className="text-muted">{texts.noTranscript}</p>;
  return (
    <ol className={transcriptListClass} aria-label={texts.transcript}>
      {rows.map((row) => (
        <TranscriptItem
          key={transcriptRowKey(row)}
          row={row}
          speakerLabels={speakerLabels}
          texts={texts}
          actions={rowActions?.(row)}
        />
      ))}
    </ol>
  );
}
