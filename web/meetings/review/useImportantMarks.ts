// The important marks of the rows a transcript shows: stored rows are marked at once and written,
// live rows wait under their key (in `pending`, which outlives the live meeting) until their
// stored rows arrive among `storedRows`.
import { useCallback, useEffect, useState } from "react";
import { errorDetailText } from "@/api/errors";
import type { StoredSegment } from "@/api/meetingDetail";
import { markSegmentImportant } from "@/api/transcriptPages";
import { toggleStoredMark, type PendingMarks } from "./importantMarks";
import type { KeyedRow } from "./rowKey";

/** A row that can be marked: stored (sequence from 0) or live (negative sequence). */
export type MarkableRow = KeyedRow & { sequence: number; is_important?: boolean };

/** A failed mark, with the server's text when it sent one. */
export type MarkFailure = { detail: string | null };

/** Whether a row is marked, its toggle, and the last failed mark. */
export function useImportantMarks(
  recordingId: string,
  storedRows: StoredSegment[],
  pending: PendingMarks,
  reloadImportant?: () => Promise<void>,
) {
  const [shown, setShown] = useState<ReadonlyMap<number, boolean>>(new Map());
  const [pendingVersion, setPendingVersion] = useState(0);
  const [failure, setFailure] = useState<MarkFailure | null>(null);

  const show = useCallback((sequence: number, important: boolean) => {
    setShown((previous) => new Map(previous).set(sequence, important));
  }, []);

  const settle = useCallback(async () => {
    const written = await pending.settle(storedRows, (sequence) =>
      markSegmentImportant(recordingId, sequence, true),
    );
    for (const sequence of written) show(sequence, true);
    if (written.length > 0) await reloadImportant?.();
  }, [pending, storedRows, recordingId, show, reloadImportant]);

  useEffect(() => {
    settle().catch((error: unknown) => setFailure({ detail: errorDetailText(error) }));
  }, [settle, pendingVersion]);

  const isImportant = useCallback(
    (row: MarkableRow) =>
      row.sequence < 0 ? pending.has(row) : (shown.get(row.sequence) ?? row.is_important ?? false),
    // A new pendingVersion means the pending marks changed: the answers change with it.
    [pending, shown, pendingVersion],
  );

  const toggle = useCallback(
    (row: MarkableRow) => {
      setFailure(null);
      if (row.sequence < 0) {
        pending.toggle(row);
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
