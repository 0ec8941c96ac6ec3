// Important marks. A stored row is marked at once and the mark is written; a live row has no
// stored sequence yet, so its mark waits under its segment ids until the stored rows arrive.
import type { StoredSegment } from "@/api/meetingDetail";
import { readItem, removeItem, writeItem } from "@/lib/storage";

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

/** Where the marks set on a meeting's live rows wait, for as long as the window lasts. */
export const pendingMarksKey = (recordingId: string) => `tavrel.pendingImportant.${recordingId}`;

function storedIds(recordingId: string): Set<string> {
  try {
    const value: unknown = JSON.parse(readItem(pendingMarksKey(recordingId), "session") ?? "[]");
    return new Set(Array.isArray(value) ? value.filter((id) => typeof id === "string") : []);
  } catch {
    return new Set();
  }
}

/**
 * Marks set on live rows, by the ids of the stored rows they become (a folded row stands for
 * several). They wait in the meeting's session storage, so they outlive the transcript panel,
 * which the end of the meeting closes before the stored rows arrive, and a reload.
 */
export class PendingMarks {
  private readonly writing = new Set<string>();

  constructor(private readonly recordingId: string) {}

  /** How many stored rows wait for their mark. */
  get size(): number {
    return storedIds(this.recordingId).size;
  }

  /** Whether the live row standing for `segmentIds` is marked. */
  has(segmentIds: readonly string[]): boolean {
    const ids = storedIds(this.recordingId);
    return segmentIds.some((id) => ids.has(id));
  }

  /** Marks or unmarks the live row standing for `segmentIds`. */
  toggle(segmentIds: readonly string[]): void {
    const marked = this.has(segmentIds);
    const ids = storedIds(this.recordingId);
    for (const id of segmentIds) {
      if (marked) ids.delete(id);
      else ids.add(id);
    }
    this.save(ids);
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
    const waiting = storedIds(this.recordingId);
    if (waiting.size === 0) return [];
    const writes: Promise<number | null>[] = [];
    for (const row of stored) {
      if (!waiting.has(row.id) || this.writing.has(row.id)) continue;
      if (row.is_important) {
        this.drop(row.id);
        continue;
      }
      this.writing.add(row.id);
      writes.push(
        write(row.sequence)
          .then(
            () => {
              this.drop(row.id);
              return row.sequence;
            },
            () => null,
          )
          .finally(() => this.writing.delete(row.id)),
      );
    }
    const written = await Promise.all(writes);
    return written.filter((sequence): sequence is number => sequence !== null);
  }

  private drop(id: string): void {
    const ids = storedIds(this.recordingId);
    ids.delete(id);
    this.save(ids);
  }

  private save(ids: Set<string>): void {
    const key = pendingMarksKey(this.recordingId);
    if (ids.size === 0) removeItem(key, "session");
    else writeItem(key, JSON.stringify([...ids]), "session");
  }
}
