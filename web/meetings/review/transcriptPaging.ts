// A finished meeting's transcript as loaded so far: rows kept in ascending sequence order, shown
// newest first or newest last, and joined page by page at the loading end.
import type { StoredSegment } from "@/api/meetingDetail";
import { TRANSCRIPT_PAGE_SIZE } from "@/api/transcriptPages";

/** The loaded rows, the view's order, and whether another page may follow. */
export type TranscriptPages = {
  /** Ascending by sequence, whatever the view's order. */
  rows: StoredSegment[];
  newestFirst: boolean;
  /** The last page held exactly a page's worth of rows. */
  hasMore: boolean;
};

const ascending = (rows: StoredSegment[]) => [...rows].sort((a, b) => a.sequence - b.sequence);

/** The pages after a first page (the server's answer in either order). */
export function firstPage(page: StoredSegment[], newestFirst: boolean): TranscriptPages {
  return { rows: ascending(page), newestFirst, hasMore: page.length === TRANSCRIPT_PAGE_SIZE };
}

/**
 * The sequence at the loading end: the first row's when loading towards older rows (newest
 * first), the last row's when loading towards newer ones; none before any row is loaded.
 */
export function loadingCursor(pages: TranscriptPages): number | undefined {
  return (pages.newestFirst ? pages.rows[0] : pages.rows.at(-1))?.sequence;
}

/** `pages` with the next page joined on the loading side; rows already held are not repeated. */
export function joinPage(pages: TranscriptPages, page: StoredSegment[]): TranscriptPages {
  const held = new Set(pages.rows.map((row) => row.sequence));
  const added = ascending(page.filter((row) => !held.has(row.sequence)));
  return {
    ...pages,
    rows: pages.newestFirst ? [...added, ...pages.rows] : [...pages.rows, ...added],
    hasMore: page.length === TRANSCRIPT_PAGE_SIZE,
  };
}

/** The rows in the order the view shows them. */
export function shownRows(pages: TranscriptPages): StoredSegment[] {
  return pages.newestFirst ? [...pages.rows].reverse() : pages.rows;
}

/** The scroll box's geometry. */
export type ScrollBox = { scrollTop: number; scrollHeight: number; clientHeight: number };

/**
 * Whether the reader is within one viewport height of the loading end, which is the bottom of
 * the shown list in both orders (newer rows below when newest last, older ones when newest first).
 */
export function nearLoadingEnd(box: ScrollBox): boolean {
  return box.scrollHeight - (box.scrollTop + box.clientHeight) <= box.clientHeight;
}
