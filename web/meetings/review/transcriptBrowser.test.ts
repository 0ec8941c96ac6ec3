import { afterEach, describe, expect, it, vi } from "vitest";
import { fakePageServer, storedRows } from "./testing/fakeTranscript";
import { SEARCH_DELAY_MS, TranscriptBrowser, type BrowserState } from "./transcriptBrowser";
import { firstPage } from "./transcriptPaging";

afterEach(() => {
  vi.useRealTimers();
});

/** A browser over `count` stored rows whose first page came with the meeting. */
function browse(count: number, newestFirst = false) {
  const rows = storedRows(count);
  const server = fakePageServer(rows);
  const first = newestFirst ? [...rows].reverse().slice(0, 50) : rows.slice(0, 50);
  const view = { scrollTop: 0, states: [] as BrowserState[] };
  const browser = new TranscriptBrowser(firstPage(first, newestFirst), {
    fetchPage: (query) => server.fetchPage(query),
    scrollTop: () => view.scrollTop,
    onChange: (state) => view.states.push(state),
  });
  const settle = () => vi.waitFor(() => expect(browser.current.loading).toBe(false));
  return { browser, server, view, settle };
}

const sequences = (browser: TranscriptBrowser) =>
  browser.current.pages.rows.map((row) => row.sequence);

describe("paging", () => {
  // Proves 120 rows load as 50, 50 and 20, each with the cursor of the loading end, and that
  // the short page ends the paging.
  it.each<[string, boolean, Array<number | undefined>, number[]]>([
    ["newest last", false, [49, 99], [0, 119]],
    ["newest first", true, [70, 20], [0, 119]],
  ])("%s", async (_name, newestFirst, cursors, ends) => {
    const { browser, server } = browse(120, newestFirst);
    const counts = [browser.current.pages.rows.length];
    while (browser.current.pages.hasMore) {
      await browser.loadMore();
      counts.push(browser.current.pages.rows.length);
    }
    expect(counts).toEqual([50, 100, 120]);
    expect(server.queries.map((query) => query.cursor)).toEqual(cursors);
    await browser.loadMore();
    expect(server.queries).toHaveLength(2);
    expect([sequences(browser)[0], sequences(browser).at(-1)]).toEqual(ends);
  });

  it("asks for one page at a time", async () => {
    const { browser, server } = browse(120);
    await Promise.all([browser.loadMore(), browser.loadMore()]);
    expect(server.queries).toHaveLength(1);
  });

  it("keeps the rows when a page fails, and says so", async () => {
    const { browser, server } = browse(120);
    server.failNext(true);
    await browser.loadMore();
    expect(browser.current.failure).toEqual({ kind: "page", detail: null });
    expect(browser.current.pages.rows).toHaveLength(50);
    server.failNext(false);
    await browser.loadMore();
    expect(browser.current.failure).toBeNull();
    expect(browser.current.pages.rows).toHaveLength(100);
  });
});

describe("filters", () => {
  // Proves a search during a range sends both, and clearing both brings back the first
  // unfiltered list (with the rows paged in since) and its scroll position without a request.
  it("restores the unfiltered list without a request once every filter is cleared", async () => {
    vi.useFakeTimers();
    const { browser, server, view, settle } = browse(120);
    await browser.loadMore();
    view.scrollTop = 1234;
    browser.setRange({ start_index: 10, end_index: 60 });
    await settle();
    expect(sequences(browser)).toEqual(Array.from({ length: 50 }, (_, i) => 10 + i));
    expect(browser.current.scrollTo).toBe(0);
    browser.typeSearch("row 5");
    expect(server.queries).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    await settle();
    expect(server.queries.at(-1)).toMatchObject({
      search: "row 5",
      range: { start_index: 10, end_index: 60 },
      cursor: undefined,
    });
    expect(sequences(browser)).toEqual([50, 51, 52, 53, 54, 55, 56, 57, 58, 59]);

    view.scrollTop = 0;
    const asked = server.queries.length;
    browser.setRange(null);
    await settle();
    browser.typeSearch("");
    expect(server.queries).toHaveLength(asked + 1);
    expect(browser.current.pages.rows).toHaveLength(100);
    expect(browser.current.scrollTo).toBe(1234);
    browser.scrolled();
    expect(browser.current.scrollTo).toBeNull();
  });

  it("sends the search 400 ms after the last keystroke, and an empty one at once", async () => {
    vi.useFakeTimers();
    const { browser, server } = browse(120);
    browser.typeSearch("r");
    await vi.advanceTimersByTimeAsync(300);
    browser.typeSearch("row 1");
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS - 1);
    expect(server.queries).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(server.queries.map((query) => query.search)).toEqual(["row 1"]);
    browser.typeSearch("");
    expect(browser.current.filters.search).toBe("");
    expect(server.queries).toHaveLength(1);
  });

  it("pages on within the filter", async () => {
    const { browser, server, settle } = browse(120);
    browser.setSpeaker("Speaker 2");
    await settle();
    expect(browser.current.pages.rows).toHaveLength(50);
    await browser.loadMore();
    expect(server.queries.at(-1)).toMatchObject({ speaker: "Speaker 2", cursor: 99 });
    expect(browser.current.pages.rows).toHaveLength(60);
    expect(browser.current.pages.hasMore).toBe(false);
  });

  it("says a filtered request failed and keeps what it shows", async () => {
    const { browser, server, settle } = browse(120);
    server.failNext(true);
    browser.setSpeaker("Speaker 2");
    await settle();
    expect(browser.current.failure).toEqual({ kind: "filter", detail: null });
    const speakers = browser.current.pages.rows.map((row) => row.speaker);
    expect(speakers.slice(0, 2)).toEqual(["Speaker 1", "Speaker 2"]);
  });

  it("drops the answer of a filter that was replaced meanwhile", async () => {
    const { browser, settle } = browse(120);
    browser.setSpeaker("Speaker 1");
    browser.setSpeaker("Speaker 2");
    await settle();
    expect(new Set(browser.current.pages.rows.map((row) => row.speaker))).toEqual(
      new Set(["Speaker 2"]),
    );
  });

  // Proves the order switch clears search and speaker, keeps the range and loads again.
  it("switching the order clears search and speaker and reloads", async () => {
    vi.useFakeTimers();
    const { browser, server, settle } = browse(120);
    browser.setSpeaker("Speaker 1");
    browser.setRange({ start_index: 0, end_index: 30 });
    browser.typeSearch("row");
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    await settle();
    browser.setNewestFirst(true);
    await settle();
    expect(browser.current.filters).toEqual({
      search: "",
      speaker: "all",
      range: { start_index: 0, end_index: 30 },
    });
    expect(browser.current.searchText).toBe("");
    expect(server.queries.at(-1)).toMatchObject({ newestFirst: true, cursor: undefined });
    expect(sequences(browser).at(-1)).toBe(30);
    browser.setRange(null);
    await settle();
    expect(server.queries.at(-1)).toMatchObject({ newestFirst: true, range: null });
    expect(sequences(browser).at(-1)).toBe(119);
  });
});
