"use client";

// A finished meeting's transcript, page by page: only the pages loaded so far are drawn, and the
// next one is fetched when the reader scrolls within one viewport of the end. Search, speaker and
// range filters narrow it; a star marks a row important, and the important rows have a list of
// their own.
import { useCallback, useEffect, useId, useLayoutEffect, useMemo, useRef, useState } from "react";
import { fetchImportantSegments, fetchWholeTranscript } from "@/api/transcriptPages";
import type { MeetingDetail } from "@/api/meetingDetail";
import { useTexts } from "@/i18n/LanguageProvider";
import { Button } from "@/ui/Button";
import { LoadedRows } from "./LoadedRows";
import type { PendingMarks } from "./importantMarks";
import { finishedFirstRows } from "./meetingLoad";
import { RangeFilterDialog } from "./RangeFilterDialog";
import type { SpeakerOption } from "./speakers";
import { filtersActive, type BrowseFailure } from "./transcriptBrowser";
import { nearLoadingEnd, shownRows } from "./transcriptPaging";
import { reviewTexts, type ReviewTexts } from "./texts";
import { useImportantMarks } from "./useImportantMarks";
import { useTranscriptBrowser } from "./useTranscriptBrowser";

function failureText(failure: BrowseFailure, texts: ReviewTexts): string {
  return failure.detail ?? (failure.kind === "filter" ? texts.filterFailed : texts.pageFailed);
}

export function FinishedTranscript({
  detail,
  speakers,
  labels,
  pending,
}: {
  detail: MeetingDetail;
  speakers: SpeakerOption[];
  labels: Record<string, string>;
  pending: PendingMarks;
}) {
  const texts = useTexts(reviewTexts);
  const id = useId();
  const recordingId = detail.recording.id;
  const box = useRef<HTMLDivElement>(null);
  const firstRows = finishedFirstRows(detail);
  const browser = useTranscriptBrowser(recordingId, firstRows, box);
  const state = browser.current;
  const [importantRows, setImportantRows] = useState(detail.important_transcript);
  const [importantOnly, setImportantOnly] = useState(false);
  const [rangeOpen, setRangeOpen] = useState(false);
  const reloadImportant = useCallback(async () => {
    setImportantRows(await fetchImportantSegments(recordingId));
  }, [recordingId]);
  // A meeting that ended while the page showed it has its important rows loaded now; a failure
  // leaves the list empty, as a failed load keeps what the page shows.
  useEffect(() => {
    if (firstRows === null) reloadImportant().catch(() => undefined);
  }, [firstRows, reloadImportant]);
  const findAllRows = useCallback(() => fetchWholeTranscript(recordingId), [recordingId]);
  const marks = useImportantMarks(recordingId, state.pages.rows, pending, {
    reloadImportant,
    findAllRows,
  });

  const loadWhenNearEnd = useCallback(() => {
    const element = box.current;
    if (element !== null && !importantOnly && nearLoadingEnd(element)) void browser.loadMore();
  }, [browser, importantOnly]);

  useLayoutEffect(() => {
    const element = box.current;
    if (state.scrollTo !== null && element !== null) {
      element.scrollTop = state.scrollTo;
      browser.scrolled();
    }
    // A page that does not fill the view asks for the next at once; a failure waits for a scroll.
    if (!state.loading && state.pages.hasMore && state.failure === null) loadWhenNearEnd();
  }, [state, browser, loadWhenNearEnd]);

  const rows = useMemo(
    () => (importantOnly ? importantRows : shownRows(state.pages)),
    [importantOnly, importantRows, state.pages],
  );

  const filtered = filtersActive(state.filters);
  const failure = state.failure === null ? null : failureText(state.failure, texts);
  const markFailure =
    marks.failure === null ? null : (marks.failure.detail ?? texts.importantFailed);
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-end gap-2">
        <Button
          aria-pressed={state.pages.newestFirst}
          onClick={() => browser.setNewestFirst(!state.pages.newestFirst)}
        >
          {state.pages.newestFirst ? texts.newestFirst : texts.newestLast}
        </Button>
        <input
          type="search"
          aria-label={texts.search}
          placeholder={texts.search}
          value={state.searchText}
          onChange={(event) => browser.typeSearch(event.target.value)}
          className="min-w-40 flex-1 rounded-control border border-border bg-surface px-3 py-2"
        />
        <label className="sr-only" htmlFor={`${id}-speaker`}>
          {texts.speaker}
        </label>
        <select
          id={`${id}-speaker`}
          value={state.filters.speaker}
          onChange={(event) => browser.setSpeaker(event.target.value)}
          className="rounded-control border border-border bg-surface px-3 py-2"
        >
          <option value="all">{texts.allSpeakers}</option>
          {speakers.map((option) => (
            <option key={option.speaker} value={option.speaker}>
              {`${option.label} (${option.count})`}
            </option>
          ))}
        </select>
        <Button aria-pressed={state.filters.range !== null} onClick={() => setRangeOpen(true)}>
          {texts.filterTranscript}
        </Button>
        <Button aria-pressed={importantOnly} onClick={() => setImportantOnly(!importantOnly)}>
          {importantOnly ? texts.allRows : texts.importantOnly}
        </Button>
      </div>
      {(failure ?? markFailure) !== null && (
        <p role="alert" className="text-danger">
          {failure ?? markFailure}
        </p>
      )}
      <div
        ref={box}
        onScroll={loadWhenNearEnd}
        aria-busy={state.loading}
        className="max-h-[70vh] overflow-y-auto pr-2"
      >
        {rows.length === 0 ? (
          <p className="text-muted">
            {importantOnly ? texts.noImportant : filtered ? texts.noMatches : texts.noTranscript}
          </p>
        ) : (
          <LoadedRows
            rows={rows}
            speakerLabels={labels}
            texts={texts}
            isImportant={marks.isImportant}
            onToggle={marks.toggle}
            importantLabel={texts.important}
          />
        )}
        {state.loading && <p className="py-2 text-muted">{texts.loadingMore}</p>}
      </div>
      {rangeOpen && (
        <RangeFilterDialog
          active={state.filters.range !== null}
          onApply={(range) => {
            browser.setRange(range);
            setRangeOpen(false);
          }}
          onClose={() => setRangeOpen(false)}
          texts={texts}
        />
      )}
    </div>
  );
}
