import { beforeEach, describe, expect, it, vi } from "vitest";
import type { MeetingDetail } from "@/api/meetingDetail";
import { finishedFirstRows, loadMeetingDetail } from "./meetingLoad";
import { refusal } from "@/api/testing/refusal";

// The backend, by path: each GET answers from `replies` (an Error is thrown) and is recorded.
const backend = vi.hoisted(() => ({
  gets: [] as Array<[string, unknown]>,
  replies: {} as Record<string, unknown>,
}));
vi.mock("@/api/rest", () => ({
  rest: {
    get: (path: string, config?: { params?: unknown }) => {
      const name = path.replace("/api/v1/recordings/r1", "") || "/";
      backend.gets.push([name, config?.params]);
      const reply = backend.replies[name];
      return reply instanceof Error ? Promise.reject(reply) : Promise.resolve({ data: reply });
    },
  },
}));

function replyError(status: number, detail: unknown): Error {
  return refusal(status, { detail });
}

const done = { id: "r1", status: "done" };
const live = { id: "r1", status: "uploading" };
const row = (sequence: number) => ({ sequence, speaker: "A", text: "t", start: 0, end: 1 });

beforeEach(() => {
  backend.gets = [];
  backend.replies = {
    "/": done,
    "/detail": { recording: done, transcript: [row(0)] },
    "/transcript-segments": [row(0), row(1)],
    "/transcript-segments/page": { items: [row(0)] },
    "/transcript-segments/important": [row(0)],
    "/transcript-segments/speakers": [{ speaker: "A", count: 1 }],
    "/notes": [],
    "/documents": [],
    "/participants": [],
  };
});

const paged = { transcript: "page", limit: 50, order: "asc" };

describe("loading the meeting page", () => {
  // Proves which calls each case makes: one paged detail call for a finished meeting, the
  // whole transcript for one that is not, and the pieces one by one after a failed detail call.
  it.each<[string, object | null, Record<string, unknown>, Array<[string, unknown]>, number]>([
    ["a finished meeting", null, {}, [["/detail", paged]], 1],
    [
      "a live meeting seen first",
      null,
      { "/detail": { recording: live, transcript: [row(0)] } },
      [
        ["/detail", paged],
        ["/transcript-segments", undefined],
      ],
      2,
    ],
    [
      "a live meeting reloaded",
      live,
      { "/detail": { recording: live, transcript: [row(0), row(1)] } },
      [["/detail", { transcript: "all" }]],
      2,
    ],
    [
      "a failed detail call of a finished meeting",
      null,
      { "/detail": replyError(500, "boom") },
      [
        ["/detail", paged],
        ["/", undefined],
        ["/transcript-segments/page", { limit: 50, order: "asc" }],
        ["/notes", undefined],
        ["/documents", undefined],
        ["/participants", undefined],
        ["/transcript-segments/important", undefined],
        ["/transcript-segments/speakers", undefined],
      ],
      1,
    ],
    [
      "a failed detail call of a live meeting",
      live,
      { "/detail": replyError(500, "boom"), "/": live },
      [
        ["/detail", { transcript: "all" }],
        ["/", undefined],
        ["/transcript-segments", undefined],
        ["/notes", undefined],
        ["/documents", undefined],
        ["/participants", undefined],
      ],
      2,
    ],
  ])("%s", async (_name, known, replies, calls, rows) => {
    Object.assign(backend.replies, replies);
    const detail = await loadMeetingDetail("r1", known as never);
    expect(backend.gets).toEqual(calls);
    expect(detail.transcript).toHaveLength(rows);
  });

  it("gives the pieces' lists in the detail's shape", async () => {
    backend.replies["/detail"] = replyError(500, "boom");
    expect(await loadMeetingDetail("r1", null)).toEqual({
      recording: done,
      transcript: [row(0)],
      notes: [],
      documents: [],
      participants: [],
      important_transcript: [row(0)],
      transcript_speakers: [{ speaker: "A", count: 1 }],
    });
  });

  // Proves a blocked participant is not asked again piece by piece, and a failing piece rejects.
  it.each<[string, Record<string, unknown>, number]>([
    ["blocked", { "/detail": replyError(403, { code: "participant_blocked" }) }, 1],
    ["a piece fails", { "/detail": replyError(500, "boom"), "/notes": replyError(404, "gone") }, 8],
  ])("rejects when %s", async (_name, replies, calls) => {
    Object.assign(backend.replies, replies);
    await expect(loadMeetingDetail("r1", null)).rejects.toThrow(/status (403|500|404)/);
    expect(backend.gets).toHaveLength(calls);
  });
});

describe("finished view's first rows", () => {
  // Proves a detail loaded while the meeting ran is not taken for the finished transcript.
  it.each<[string, string, boolean]>([
    ["loaded finished", "done", true],
    ["loaded failed", "error", true],
    ["loaded while live", "uploading", false],
    ["loaded before the start", "pending", false],
  ])("%s", (_name, status, kept) => {
    const detail = { recording: { id: "r1", status }, transcript: [row(0)] } as MeetingDetail;
    expect(finishedFirstRows(detail)).toEqual(kept ? [row(0)] : null);
  });
});
