// The key that matches a live row with the stored row it becomes, and under which a mark set on a
// live row waits for that stored row.

/** The row fields the key is made of. */
export type KeyedRow = { speaker: string; text: string; start: number; end: number };

const tenths = (seconds: number) => String(Math.round(seconds * 10));

/** Speaker and text (trimmed), start and end in tenths of a second (rounded), joined by "|". */
export function rowKey(row: KeyedRow): string {
  return [row.speaker.trim(), row.text.trim(), tenths(row.start), tenths(row.end)].join("|");
}
