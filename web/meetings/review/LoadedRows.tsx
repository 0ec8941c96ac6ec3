"use client";

// The loaded rows of a long transcript, drawn in chunks of one page: joining a page draws only
// that page's rows, and the chunks before it are left as they are.
import { memo } from "react";
import type { StoredSegment } from "@/api/meetingDetail";
import { TRANSCRIPT_PAGE_SIZE } from "@/api/transcriptPages";
import { ImportantToggle } from "./ImportantToggle";
import type { ReviewTexts } from "./texts";
import { TranscriptItem, transcriptListClass, transcriptRowKey } from "./TranscriptList";

type ChunkProps = {
  rows: StoredSegment[];
  speakerLabels: Record<string, string>;
  texts: ReviewTexts;
  isImportant(row: StoredSegment): boolean;
  onToggle(row: StoredSegment): void;
  importantLabel: string;
};

function sameChunk(before: ChunkProps, after: ChunkProps): boolean {
  return (
    before.rows.length === after.rows.length &&
    before.rows.every((row, index) => row === after.rows[index]) &&
    before.speakerLabels === after.speakerLabels &&
    before.texts === after.texts &&
    before.isImportant === after.isImportant &&
    before.onToggle === after.onToggle &&
    before.importantLabel === after.importantLabel
  );
}

const RowChunk = memo(function RowChunk({
  rows,
  speakerLabels,
  texts,
  isImportant,
  onToggle,
  importantLabel,
}: ChunkProps) {
  return rows.map((row) => (
    <TranscriptItem
      key={transcriptRowKey(row)}
      row={row}
      speakerLabels={speakerLabels}
      texts={texts}
      actions={
        <ImportantToggle
          marked={isImportant(row)}
          onToggle={() => onToggle(row)}
          label={importantLabel}
        />
      }
    />
  ));
}, sameChunk);

/** `rows` in the order given, each with its important star. */
export function LoadedRows({ rows, ...chunk }: ChunkProps) {
  const chunks: StoredSegment[][] = [];
  for (let start = 0; start < rows.length; start += TRANSCRIPT_PAGE_SIZE) {
    chunks.push(rows.slice(start, start + TRANSCRIPT_PAGE_SIZE));
  }
  return (
    <ol className={transcriptListClass} aria-label={chunk.texts.transcript}>
      {chunks.map((page) => (
        <RowChunk key={transcriptRowKey(page[0]!)} rows={page} {...chunk} />
      ))}
    </ol>
  );
}
