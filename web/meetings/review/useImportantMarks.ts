// The important marks of the rows a transcript shows: stored rows are marked at once and written,
// live rows wait under their segment ids (in `pending`, which outlives the live meeting) until
// their stored rows arrive among `storedRows`, or, once the meeting is over, among every row
// `findAllRows` reads.
import { useCallback, useEffect, useState } from "react";
import { errorDetailText } from "@/api/errors";
import type { StoredSegment } from "@/api/meetingDetail";
import { markSegmentImportant } from "@/api/transcriptPages";
import { toggleStoredMark, type PendingMarks } from "./importantMarks";

/**
 * A row that can be marked: stored (sequence from 0) or live (negative sequence, standing for
 * the stored rows `segmentIds` names, else for its own id).
 */
export type MarkableRow = {
  id: string;
  sequence: number;
  is_important?: boolean;
  segmentIds?: readonly string[];
};

/** A failed mark, with the server's text when it sent one. */
export type MarkFailure = { detail: string | null };

const liveIds = (row: MarkableRow) => row.segmentIds ?? [row.id];

/** Whether a row is marked, its toggle, and the last failed mark. */
export function useImportantMarks(
  recordingId: string,
  storedRows: StoredSegment[],
  pending: PendingMarks,
  {
    reloadImportant,
    findAllRows,
  }: {
    reloadImportant?: () => Promise<void>;
    /** The whole stored transcript, when `storedRows` may be only part of it. */
    findAllRows?: () => Promise<StoredSegment[]>;
  } = {},
) {
  const [shown, setShown] = useState<ReadonlyMap<number, boolean>>(new Map());
  const [pendingVersion, setPendingVersion] = useState(0);
  const [failure, setFailure] = useState<MarkFailure | null>(null);

  const show = useCallback((sequence: number, important: boolean) => {
    setShown((previous) => new Map(previous).set(sequence, important));
  }, []);

  const settle = useCallback(
    async (rows: StoredSegment[]) => {
      const written = await pending.settle(rows, (sequence) =>
        markSegmentImportant(recordingId, sequence, true),
      );
      for (const sequence of written) show(sequence, true);
      if (written.length > 0) await reloadImportant?.();
    },
    [pending, recordingId, show, reloadImportant],
  );

  useEffect(() => {
    settle(storedRows).catch((error: unknown) => setFailure({ detail: errorDetailText(error) }));
  }, [settle, storedRows, pendingVersion]);

  // Marks left from the live meeting may name rows no loaded page holds yet.
  useEffect(() => {
    if (findAllRows === undefined || pending.size === 0) return;
    let current = true;
    findAllRows()
      .then((rows) => (current ? settle(rows) : undefined))
      .catch((error: unknown) => setFailure({ detail: errorDetailText(error) }));
    return () => {
      current = false;
    };
  }, [findAllRows, pending, settle]);

  const isImportant = useCallback(
    (row: MarkableRow) =>
      row.sequence < 0
        ? pending.has(liveIds(row))
        : (shown.get(row.sequence) ?? row.is_important ?? false),
    // A new pendingVersion means the pending marks changed: the answers change with it.
    [pending, shown, pendingVersion],
  );

  const toggle = useCallback(
    (row: MarkableRow) => {
      setFailure(null);
      if (row.sequence < 0) {
        pending.toggle(liveIds(row));
        setPendingVersion((value) => value + 1);
        return;
      }
      toggleStoredMark(
        { sequence: row.sequence, is_important: isImportant(row) },
        {
          show,
          write: (sequence, important) => markSegmentImportant(recordingId, sequence, important),
          reloadImportant,
        },
      ).catch((error: unknown) => setFailure({ detail: errorDetailText(error) }));
    },
    [pending, isImportant, show, recordingId, reloadImportant],
  );

  return { isImportant, toggle, failure };
}
