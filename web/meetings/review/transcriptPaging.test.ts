import { describe, expect, it } from "vitest";
import { storedRows } from "./testing/fakeTranscript";
import { firstPage, joinPage, loadingCursor, nearLoadingEnd, shownRows } from "./transcriptPaging";

const sequences = (rows: { sequence: number }[]) => rows.map((row) => row.sequence);

describe("transcript pages", () => {
  // Proves rows stay ascending in both orders, the cursor sits at the loading end and a short
  // page ends the paging.
  it.each<[string, boolean, number[], number, number[]]>([
    ["newest last", false, [0, 1, 2], 2, [3, 4]],
    ["newest first", true, [9, 8, 7], 7, [6, 5]],
  ])("%s", (_name, newestFirst, first, cursor, next) => {
    const rows = storedRows(10);
    const pick = (list: number[]) => rows.filter((row) => list.includes(row.sequence));
    const pages = firstPage(pick(first), newestFirst);
    expect(sequences(pages.rows)).toEqual([...first].sort((a, b) => a - b));
    expect(pages.hasMore).toBe(false);
    expect(loadingCursor(pages)).toBe(cursor);
    const joined = joinPage(pages, pick(next));
    expect(sequences(joined.rows)).toEqual([...first, ...next].sort((a, b) => a - b));
    expect(sequences(shownRows(joined))).toEqual(newestFirst ? [9, 8, 7, 6, 5] : [0, 1, 2, 3, 4]);
  });

  it("counts a page of exactly 50 as one that may have more, and repeats no row", () => {
    const rows = storedRows(120);
    const pages = firstPage(rows.slice(0, 50), false);
    expect(pages.hasMore).toBe(true);
    const joined = joinPage(pages, rows.slice(49, 99));
    expect(joined.rows).toHaveLength(99);
    expect(joined.hasMore).toBe(true);
    expect(joinPage(joined, rows.slice(99)).hasMore).toBe(false);
  });

  it("has no cursor before any row", () => {
    expect(loadingCursor(firstPage([], true))).toBeUndefined();
  });
});

describe("scrolling", () => {
  // Proves the next page is asked for within one viewport height of the bottom.
  it.each<[number, boolean]>([
    [0, false],
    [1399, false],
    [1400, true],
    [2000, true],
  ])("at %i px of a 2,400 px list seen 500 px high, near the end: %s", (scrollTop, near) => {
    expect(nearLoadingEnd({ scrollTop, scrollHeight: 2400, clientHeight: 500 })).toBe(near);
  });
});
