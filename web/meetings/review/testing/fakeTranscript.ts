// A stored transcript and a page server over it, as the backend pages it: filters, then the
// cursor of the order, then at most a page of rows. Records every query it answers.
import type { StoredSegment } from "@/api/meetingDetail";
import { TRANSCRIPT_PAGE_SIZE, type TranscriptPageQuery } from "@/api/transcriptPages";

/** `count` rows, two seconds apart, spoken in turn by `speakers`. */
export function storedRows(count: number, speakers = ["Speaker 1", "Speaker 2"]): StoredSegment[] {
  return Array.from({ length: count }, (_, sequence) => ({
    id: `s${sequence}`,
    sequence,
    speaker: speakers[sequence % speakers.length] ?? "Speaker 1",
    text: `row ${sequence}`,
    start: sequence * 2,
    end: sequence * 2 + 1.5,
    is_important: false,
    is_final: true,
  }));
}

function matches(row: StoredSegment, query: TranscriptPageQuery): boolean {
  const { range } = query;
  const search = query.search?.trim().toLowerCase() ?? "";
  return (
    (search === "" || row.text.toLowerCase().includes(search)) &&
    (query.speaker === undefined || query.speaker === "all" || row.speaker === query.speaker) &&
    (range?.start_index === undefined || row.sequence >= range.start_index) &&
    (range?.end_index === undefined || row.sequence <= range.end_index) &&
    (range?.start_duration === undefined || row.start >= range.start_duration) &&
    (range?.end_duration === undefined || row.start <= range.end_duration)
  );
}

/** A page server over `rows`; `fail` makes the next answers fail while it returns true. */
export function fakePageServer(rows: StoredSegment[]) {
  const queries: TranscriptPageQuery[] = [];
  let failing = false;
  return {
    queries,
    failNext(value: boolean) {
      failing = value;
    },
    async fetchPage(query: TranscriptPageQuery): Promise<StoredSegment[]> {
      queries.push(query);
      if (failing) throw new Error("offline");
      const { cursor, newestFirst } = query;
      const found = rows
        .filter((row) => matches(row, query))
        .filter(
          (row) =>
            cursor === undefined || (newestFirst ? row.sequence < cursor : row.sequence > cursor),
        );
      const ordered = newestFirst ? [...found].reverse() : found;
      return ordered.slice(0, TRANSCRIPT_PAGE_SIZE);
    },
  };
}
