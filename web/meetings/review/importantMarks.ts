// Important marks. A stored row is marked at once and the mark is written; a live row has no
// stored sequence yet, so its mark waits under the row's key until the stored row arrives.
import type { StoredSegment } from "@/api/meetingDetail";
import { rowKey, type KeyedRow } from "./rowKey";

/** `rows` with the row `sequence` marked or unmarked. */
export function withImportant<T extends { sequence: number; is_important?: boolean }>(
  rows: T[],
  sequence: number,
  important: boolean,
): T[] {
  return rows.map((row) => (row.sequence === sequence ? { ...row, is_important: important } : row));
}

/** What toggling a stored row needs from the page. */
export type StoredMarkPorts = {
  /** Shows the row marked or unmarked. */
  show(sequence: number, important: boolean): void;
  write(sequence: number, important: boolean): Promise<void>;
  /** Reloads the important list (finished meetings only). */
  reloadImportant?(): Promise<void>;
};

/**
 * Toggles a stored row: shown at once, then written; a failed write sets the row back and
 * rejects (the page shows "Could not update important mark.").
 */
export async function toggleStoredMark(
  row: Pick<StoredSegment, "sequence" | "is_important">,
  ports: StoredMarkPorts,
): Promise<void> {
  const important = !(row.is_important ?? false);
  ports.show(row.sequence, important);
  try {
    await ports.write(row.sequence, important);
  } catch (error) {
    ports.show(row.sequence, !important);
    throw error;
  }
  await ports.reloadImportant?.();
}

/** Marks set on live rows, kept by row key until their stored rows arrive. */
export class PendingMarks {
  private readonly keys = new Set<string>();
  private readonly writing = new Set<string>();

  /** Whether the live row is marked. */
  has(row: KeyedRow): boolean {
    return this.keys.has(rowKey(row));
  }

  /** Marks or unmarks a live row. */
  toggle(row: KeyedRow): void {
    const key = rowKey(row);
    if (!this.keys.delete(key)) this.keys.add(key);
  }

  /**
   * Writes each waiting mark whose stored row has arrived and is not important yet, once; a
   * stored row that is important already just settles the mark. A failed write keeps the mark
   * for the next call. Resolves to the sequences written.
   */
  async settle(
    stored: StoredSegment[],
    write: (sequence: number) => Promise<void>,
  ): Promise<number[]> {
    const writes: Promise<number | null>[] = [];
    if (this.keys.size === 0) return [];
    for (const row of stored) {
      const key = rowKey(row);
      if (!this.keys.has(key) || this.writing.has(key)) continue;
      if (row.is_important) {
        this.keys.delete(key);
        continue;
      }
      this.writing.add(key);
      writes.push(
        write(row.sequence)
          .then(
            () => {
              this.keys.delete(key);
              return row.sequence;
            },
            () => null,
          )
          .finally(() => this.writing.delete(key)),
      );
    }
    const written = await Promise.all(writes);
    return written.filter((sequence): sequence is number => sequence !== null);
  }
}
