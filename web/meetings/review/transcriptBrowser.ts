// Browsing a finished meeting's transcript: more pages as the reader scrolls, and the filters
// (search text, speaker, range). Applying a filter keeps the unfiltered list and its scroll
// position aside, and clearing every filter brings them back without a request.
import { errorDetailText } from "@/api/errors";
import type { StoredSegment } from "@/api/meetingDetail";
import type { TranscriptPageQuery, TranscriptRange } from "@/api/transcriptPages";
import { firstPage, joinPage, loadingCursor, type TranscriptPages } from "./transcriptPaging";

/** Search text is sent this long after the last keystroke; an empty one at once. */
export const SEARCH_DELAY_MS = 400;

/** The filters a page is loaded with. */
export type TranscriptFilters = {
  search: string;
  /** "all" for every speaker. */
  speaker: string;
  range: TranscriptRange | null;
};

export const noFilters: TranscriptFilters = { search: "", speaker: "all", range: null };

/** Whether any filter narrows the transcript. */
export function filtersActive(filters: TranscriptFilters): boolean {
  return filters.search !== "" || filters.speaker !== "all" || filters.range !== null;
}

/** A failed page request: a filtered one or one more page, with the server's text if any. */
export type BrowseFailure = { kind: "filter" | "page"; detail: string | null };

/** What the view shows. */
export type BrowserState = {
  pages: TranscriptPages;
  /** The search box's text; it becomes a filter 400 ms after the last change. */
  searchText: string;
  filters: TranscriptFilters;
  loading: boolean;
  failure: BrowseFailure | null;
  /**
   * A scroll position the view moves to once: the top of a newly loaded first page, or where
   * the reader was in the unfiltered list when it is restored.
   */
  scrollTo: number | null;
};

/** What the browser needs from the page. */
export type BrowserPorts = {
  fetchPage(query: TranscriptPageQuery): Promise<StoredSegment[]>;
  /** The list's scroll position now. */
  scrollTop(): number;
  onChange(state: BrowserState): void;
};

/** One finished meeting's transcript view state, driven by the reader's actions. */
export class TranscriptBrowser {
  private state: BrowserState;
  private unfiltered: { pages: TranscriptPages; scrollTop: number } | null = null;
  /** Bumped by every new first load, so answers to older requests are dropped. */
  private generation = 0;
  private searchTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    initial: TranscriptPages,
    private readonly ports: BrowserPorts,
  ) {
    this.state = {
      pages: initial,
      searchText: "",
      filters: noFilters,
      loading: false,
      failure: null,
      scrollTo: null,
    };
  }

  get current(): BrowserState {
    return this.state;
  }

  /** Loads the next page at the loading end, unless one is loading or none is left. */
  async loadMore(): Promise<void> {
    const { pages, filters, loading } = this.state;
    if (loading || !pages.hasMore) return;
    const generation = this.generation;
    this.update({ loading: true });
    try {
      const page = await this.ports.fetchPage(
        this.query(filters, pages.newestFirst, loadingCursor(pages)),
      );
      if (generation !== this.generation) return;
      this.update({ pages: joinPage(this.state.pages, page), loading: false, failure: null });
    } catch (error) {
      if (generation !== this.generation) return;
      this.update({ loading: false, failure: this.failureOf(error, "page") });
    }
  }

  /** The search box changed: the text is applied after the pause (an empty one at once). */
  typeSearch(text: string): void {
    this.cancelSearch();
    this.update({ searchText: text });
    const apply = () => this.applyFilters({ ...this.state.filters, search: text.trim() });
    if (text.trim() === "") apply();
    else this.searchTimer = setTimeout(apply, SEARCH_DELAY_MS);
  }

  /** Narrows the transcript to one speaker, or "all". */
  setSpeaker(speaker: string): void {
    this.applyFilters({ ...this.state.filters, speaker });
  }

  /** Narrows the transcript to a range, or removes it ("Clear filter"). */
  setRange(range: TranscriptRange | null): void {
    this.applyFilters({ ...this.state.filters, range });
  }

  /** Switches the view's order: clears the search and speaker filters and loads again. */
  setNewestFirst(newestFirst: boolean): void {
    if (newestFirst === this.state.pages.newestFirst) return;
    this.cancelSearch();
    // The list kept aside was in the other order.
    this.unfiltered = null;
    const filters = { ...this.state.filters, search: "", speaker: "all" };
    this.update({ searchText: "", filters });
    void this.loadFirst(filters, newestFirst);
  }

  /** Loads the first page again with the filters in force (the rows held are out of date). */
  reload(): Promise<void> {
    return this.loadFirst(this.state.filters, this.state.pages.newestFirst);
  }

  /** The view moved to the scroll position it was asked to. */
  scrolled(): void {
    this.update({ scrollTo: null });
  }

  /** Stops a pending search. */
  dispose(): void {
    this.cancelSearch();
  }

  private applyFilters(filters: TranscriptFilters): void {
    const previous = this.state.filters;
    if (
      filters.search === previous.search &&
      filters.speaker === previous.speaker &&
      filters.range === previous.range
    ) {
      return;
    }
    if (!filtersActive(previous) && filtersActive(filters)) {
      this.unfiltered = { pages: this.state.pages, scrollTop: this.ports.scrollTop() };
    }
    this.update({ filters });
    if (filtersActive(filters)) {
      void this.loadFirst(filters, this.state.pages.newestFirst);
    } else if (this.unfiltered !== null) {
      const { pages, scrollTop } = this.unfiltered;
      this.unfiltered = null;
      this.generation += 1;
      this.update({ pages, loading: false, failure: null, scrollTo: scrollTop });
    } else {
      void this.loadFirst(filters, this.state.pages.newestFirst);
    }
  }

  private async loadFirst(filters: TranscriptFilters, newestFirst: boolean): Promise<void> {
    const generation = ++this.generation;
    this.update({ loading: true });
    try {
      const page = await this.ports.fetchPage(this.query(filters, newestFirst, undefined));
      if (generation !== this.generation) return;
      this.update({
        pages: firstPage(page, newestFirst),
        loading: false,
        failure: null,
        scrollTo: 0,
      });
    } catch (error) {
      if (generation !== this.generation) return;
      const kind = filtersActive(filters) ? "filter" : "page";
      this.update({ loading: false, failure: this.failureOf(error, kind) });
    }
  }

  private query(
    filters: TranscriptFilters,
    newestFirst: boolean,
    cursor: number | undefined,
  ): TranscriptPageQuery {
    return {
      newestFirst,
      cursor,
      search: filters.search,
      speaker: filters.speaker,
      range: filters.range,
    };
  }

  private failureOf(error: unknown, kind: BrowseFailure["kind"]): BrowseFailure {
    return { kind, detail: errorDetailText(error) };
  }

  private cancelSearch(): void {
    if (this.searchTimer !== null) clearTimeout(this.searchTimer);
    this.searchTimer = null;
  }

  private update(change: Partial<BrowserState>): void {
    this.state = { ...this.state, ...change };
    this.ports.onChange(this.state);
  }
}
