// A finished meeting's transcript browser for a component: the component renders again on every
// change of the browser's state. A new first page (a reloaded meeting) starts a new browser;
// without one (null) the browser loads its first page itself.
import { useEffect, useMemo, useState, type RefObject } from "react";
import type { StoredSegment } from "@/api/meetingDetail";
import { fetchTranscriptPage } from "@/api/transcriptPages";
import { TranscriptBrowser } from "./transcriptBrowser";
import { firstPage } from "./transcriptPaging";

export function useTranscriptBrowser(
  recordingId: string,
  firstRows: StoredSegment[] | null,
  scrollBox: RefObject<HTMLElement | null>,
): TranscriptBrowser {
  const [, setChanges] = useState(0);
  const browser = useMemo(
    () =>
      new TranscriptBrowser(firstPage(firstRows ?? [], false), {
        fetchPage: (query) => fetchTranscriptPage(recordingId, query),
        scrollTop: () => scrollBox.current?.scrollTop ?? 0,
        onChange: () => setChanges((count) => count + 1),
      }),
    [recordingId, firstRows, scrollBox],
  );
  useEffect(() => {
    if (firstRows === null) void browser.reload();
    return () => browser.dispose();
  }, [browser, firstRows]);
  return browser;
}
