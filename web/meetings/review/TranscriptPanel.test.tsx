import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Meeting, MeetingDetail, StoredSegment } from "@/api/meetingDetail";
import type { TranscriptSegment } from "@/api/speech";
import {
  fetchImportantSegments,
  fetchTranscriptPage,
  fetchWholeTranscript,
  markSegmentImportant,
} from "@/api/transcriptPages";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { meetingTranscriptRows } from "../stream/transcriptRows";
import { storedRows } from "./testing/fakeTranscript";
import { TranscriptPanel } from "./TranscriptPanel";

vi.mock("@/api/transcriptPages", async (original) => ({
  ...(await original<typeof import("@/api/transcriptPages")>()),
  fetchTranscriptPage: vi.fn(),
  fetchImportantSegments: vi.fn(),
  fetchWholeTranscript: vi.fn(),
  markSegmentImportant: vi.fn(),
}));

const meeting = (status: string) =>
  ({ id: "r1", project_id: "p1", name: "Planning", status }) as Meeting;

const detailOf = (status: string, transcript: StoredSegment[]) =>
  ({
    recording: meeting(status),
    transcript,
    notes: [],
    important_transcript: [],
    transcript_speakers: [],
    documents: [],
    participants: [],
  }) as MeetingDetail;

function final(id: string, text: string, start: number, isFinal = true): TranscriptSegment {
  return {
    id,
    createdAt: "T",
    speaker: "Speaker 1",
    text,
    start,
    end: start + 1,
    isFinal,
    translationIsFinal: true,
    translationPending: false,
  };
}

// The live meeting had no stored rows when the page loaded; the session then heard two finals of
// one speaker (folded into one row) and a partial.
const live = [final("s0", "row 0", 0), final("s1", "row 1", 1.5), final("s2", "row 2", 4, false)];
// What the backend stores of them once the meeting is over.
const stored = storedRows(3).map((row, index) => ({ ...row, start: [0, 1.5, 4][index]! }));

function panel(status: string, detail: MeetingDetail) {
  const rows = meetingTranscriptRows(detail.transcript, status === "uploading" ? live : [], {
    fold: true,
    meetingIsLive: status === "uploading",
  });
  return (
    <LanguageProvider>
      <TranscriptPanel detail={detail} meeting={meeting(status)} rows={rows} />
    </LanguageProvider>
  );
}

const stars = () =>
  within(screen.getByRole("list", { name: "Transcript" })).getAllByRole("button", {
    name: "Important",
  });

beforeEach(() => {
  sessionStorage.clear();
  vi.mocked(fetchTranscriptPage).mockReset().mockResolvedValue(stored);
  vi.mocked(fetchImportantSegments).mockReset().mockResolvedValue([]);
  vi.mocked(fetchWholeTranscript).mockReset().mockResolvedValue(stored);
  vi.mocked(markSegmentImportant).mockReset().mockResolvedValue(undefined);
});

describe("important marks on live rows", () => {
  // Proves marks set on a folded row and on the partial reach every stored row they stand for
  // after the end, though the live panel is gone before the stored rows arrive.
  it("writes the marks of the live meeting once the finished meeting shows", async () => {
    const view = render(panel("uploading", detailOf("uploading", [])));
    expect(stars()).toHaveLength(2);
    for (const star of stars()) fireEvent.click(star);
    expect(stars().map((star) => star.getAttribute("aria-pressed"))).toEqual(["true", "true"]);
    expect(markSegmentImportant).not.toHaveBeenCalled();
    view.unmount();

    render(panel("done", detailOf("done", stored)));
    await waitFor(() => expect(markSegmentImportant).toHaveBeenCalledTimes(3));
    expect(vi.mocked(markSegmentImportant).mock.calls.sort()).toEqual([
      ["r1", 0, true],
      ["r1", 1, true],
      ["r1", 2, true],
    ]);
  });

  it("writes nothing for a live row marked and unmarked again", async () => {
    const view = render(panel("uploading", detailOf("uploading", [])));
    fireEvent.click(stars()[0]!);
    fireEvent.click(stars()[0]!);
    expect(stars()[0]).toHaveAttribute("aria-pressed", "false");
    view.unmount();
    render(panel("done", detailOf("done", stored)));
    expect(screen.getAllByRole("listitem")).toHaveLength(3);
    expect(sessionStorage.length).toBe(0);
    expect(fetchWholeTranscript).not.toHaveBeenCalled();
    expect(markSegmentImportant).not.toHaveBeenCalled();
  });
});
