import { act, configure, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { MeetingDetail } from "@/api/meetingDetail";
import {
  fetchImportantSegments,
  fetchTranscriptPage,
  fetchWholeTranscript,
  markSegmentImportant,
} from "@/api/transcriptPages";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { FinishedTranscript } from "./FinishedTranscript";
import { PendingMarks } from "./importantMarks";
import { fakePageServer, storedRows } from "./testing/fakeTranscript";

vi.mock("@/api/transcriptPages", async (original) => ({
  ...(await original<typeof import("@/api/transcriptPages")>()),
  fetchTranscriptPage: vi.fn(),
  fetchImportantSegments: vi.fn(),
  fetchWholeTranscript: vi.fn(),
  markSegmentImportant: vi.fn(),
}));

// The machine may be busy: give the page's answers time.
configure({ asyncUtilTimeout: 5000 });

// jsdom lays nothing out: the scroll box is 500 px high and each row 40 px.
const ROW_PX = 40;
const VIEW_PX = 500;
beforeAll(() => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", {
    configurable: true,
    get: () => VIEW_PX,
  });
  Object.defineProperty(HTMLElement.prototype, "scrollHeight", {
    configurable: true,
    get(this: HTMLElement) {
      return this.querySelectorAll("li").length * ROW_PX;
    },
  });
});
afterAll(() => {
  delete (HTMLElement.prototype as { clientHeight?: number }).clientHeight;
  delete (HTMLElement.prototype as { scrollHeight?: number }).scrollHeight;
});

const rows = storedRows(120);
let server: ReturnType<typeof fakePageServer>;

beforeEach(() => {
  server = fakePageServer(rows);
  vi.mocked(fetchTranscriptPage).mockReset();
  vi.mocked(fetchTranscriptPage).mockImplementation((_id, query) => server.fetchPage(query));
  vi.mocked(fetchImportantSegments).mockReset();
  vi.mocked(fetchWholeTranscript).mockReset();
  vi.mocked(fetchWholeTranscript).mockResolvedValue(rows);
  vi.mocked(markSegmentImportant).mockReset();
  sessionStorage.clear();
});

/** The finished view; `loadedStatus` is the meeting's status when the page loaded its detail. */
function show(loadedStatus = "done") {
  const detail = {
    recording: { id: "r1", project_id: "p1", name: "Planning", status: loadedStatus },
    transcript: rows.slice(0, 50),
    notes: [],
    important_transcript: [],
    transcript_speakers: [
      { speaker: "Speaker 1", count: 60 },
      { speaker: "Speaker 2", count: 60 },
    ],
    documents: [],
    participants: [],
  } as unknown as MeetingDetail;
  render(
    <LanguageProvider>
      <FinishedTranscript
        detail={detail}
        speakers={[
          { speaker: "Speaker 1", label: "Ann", count: 60 },
          { speaker: "Speaker 2", label: "Speaker 2", count: 60 },
        ]}
        labels={{ "Speaker 1": "Ann" }}
        pending={new PendingMarks("r1")}
      />
    </LanguageProvider>,
  );
  const list = () => screen.getByRole("list", { name: "Transcript" });
  const texts = () =>
    within(list())
      .getAllByRole("listitem")
      .map((item) => item.textContent);
  return { list, texts, box: () => list().parentElement as HTMLElement };
}

describe("finished transcript", () => {
  // Proves only the loaded pages are drawn and the next page comes once the reader nears the end.
  it("loads the next page when scrolled within one viewport of the end", async () => {
    const view = show();
    expect(view.texts()).toHaveLength(50);
    expect(server.queries).toEqual([]);
    act(() => {
      view.box().scrollTop = 900;
      fireEvent.scroll(view.box());
    });
    expect(server.queries).toEqual([]);
    act(() => {
      view.box().scrollTop = 1500;
      fireEvent.scroll(view.box());
    });
    await waitFor(() => expect(view.texts()).toHaveLength(100));
    expect(server.queries).toMatchObject([{ newestFirst: false, cursor: 49 }]);
    expect(view.texts()[0]).toContain("Ann");
  });

  it("searches, filters by speaker, and restores the unfiltered list without a request", async () => {
    const view = show();
    fireEvent.change(screen.getByRole("searchbox", { name: "Search transcript" }), {
      target: { value: "row 11" },
    });
    await waitFor(() => expect(view.texts()).toHaveLength(11));
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "Speaker 2" } });
    await waitFor(() => expect(view.texts()).toHaveLength(6));
    expect(server.queries.at(-1)).toMatchObject({ search: "row 11", speaker: "Speaker 2" });
    const asked = server.queries.length;
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "all" } });
    await waitFor(() => expect(server.queries).toHaveLength(asked + 1));
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "" } });
    await waitFor(() => expect(view.texts()).toHaveLength(50));
    expect(server.queries).toHaveLength(asked + 1);
  });

  it("refuses a reversed range and applies a valid one", async () => {
    const view = show();
    fireEvent.click(screen.getByRole("button", { name: "Filter transcript" }));
    const dialog = screen.getByRole("dialog", { name: "Filter transcript" });
    fireEvent.change(within(dialog).getByLabelText("From"), { target: { value: "10:00" } });
    fireEvent.change(within(dialog).getByLabelText("To"), { target: { value: "5:00" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Apply" }));
    expect(within(dialog).getByRole("alert")).toHaveTextContent(
      "Check the format and order of the range values.",
    );
    expect(server.queries).toEqual([]);
    fireEvent.change(within(dialog).getByLabelText("From"), { target: { value: "0:10" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Apply" }));
    await waitFor(() => expect(view.texts()[0]).toContain("row 5"));
    expect(view.texts()).toHaveLength(50);
    expect(server.queries.at(-1)).toMatchObject({
      range: { start_duration: 10, end_duration: 300 },
    });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("says when a filter fails", async () => {
    show();
    server.failNext(true);
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "Speaker 2" } });
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not filter the transcript. Please try again.",
    );
  });

  // Proves a mark shows at once, is written and refreshes the important list; a failed write
  // puts the star back and says so.
  it("marks a row important and lists the important rows", async () => {
    const view = show();
    vi.mocked(markSegmentImportant).mockResolvedValueOnce(undefined);
    vi.mocked(fetchImportantSegments).mockResolvedValue([{ ...rows[3]!, is_important: true }]);
    const star = () => within(view.list()).getAllByRole("button", { name: "Important" })[3]!;
    fireEvent.click(star());
    expect(star()).toHaveAttribute("aria-pressed", "true");
    await waitFor(() => expect(fetchImportantSegments).toHaveBeenCalledWith("r1"));
    expect(markSegmentImportant).toHaveBeenCalledWith("r1", 3, true);
    fireEvent.click(screen.getByRole("button", { name: "Important only" }));
    await waitFor(() => expect(view.texts()).toHaveLength(1));

    fireEvent.click(screen.getByRole("button", { name: "All rows" }));
    vi.mocked(markSegmentImportant).mockRejectedValueOnce(new Error("offline"));
    fireEvent.click(star());
    expect(await screen.findByRole("alert")).toHaveTextContent("Could not update important mark.");
    expect(star()).toHaveAttribute("aria-pressed", "true");
    expect(markSegmentImportant).toHaveBeenLastCalledWith("r1", 3, false);
  });

  // Proves a meeting that ended while the page showed it (the automatic end after a quiet spell)
  // shows the stored transcript as it is now, not the one loaded before the last session.
  it("loads the first page itself when the detail was loaded while the meeting ran", async () => {
    vi.mocked(fetchImportantSegments).mockResolvedValue([{ ...rows[7]!, is_important: true }]);
    const view = show("uploading");
    await waitFor(() => expect(view.texts()).toHaveLength(50));
    expect(server.queries).toMatchObject([{ newestFirst: false, cursor: undefined }]);
    expect(view.texts()[0]).toContain("row 0");
    fireEvent.click(screen.getByRole("button", { name: "Important only" }));
    await waitFor(() => expect(view.texts()).toEqual([expect.stringContaining("row 7")]));
  });

  // Proves a mark set on a live row, waiting for its stored row, is written after the end even
  // when that row lies beyond the loaded pages.
  it("writes a mark left from the live meeting to its stored row", async () => {
    new PendingMarks("r1").toggle(["s110"]);
    vi.mocked(markSegmentImportant).mockResolvedValue(undefined);
    vi.mocked(fetchImportantSegments).mockResolvedValue([]);
    show();
    await waitFor(() => expect(markSegmentImportant).toHaveBeenCalledWith("r1", 110, true));
    expect(markSegmentImportant).toHaveBeenCalledTimes(1);
    expect(new PendingMarks("r1").size).toBe(0);
  });
});
