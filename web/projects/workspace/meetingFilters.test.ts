import { beforeEach, describe, expect, it } from "vitest";
import type { MeetingRow } from "@/api/recordings";
import {
  filterMeetings,
  forgetMeetingFiltersForTesting,
  keepMeetingFilters,
  keptMeetingFilters,
  mergeStatuses,
  MEETINGS_PER_PAGE,
  pageOf,
  type MeetingFilters,
} from "./meetingFilters";

const meetings: MeetingRow[] = [
  { id: "1", name: "Kick-off Call", status: "done", created_by: "ann" },
  { id: "2", name: "Weekly sync", status: "pending", created_by: "bob" },
  { id: "3", name: "Design review", status: "error", created_by: "ann" },
  { id: "4", name: null, status: "transcribing", created_by: "bob" },
];
const all: MeetingFilters = {
  search: "",
  status: "all",
  creator: "all",
  filterBarOpen: false,
  page: 1,
};

beforeEach(() => forgetMeetingFiltersForTesting());

describe("filterMeetings", () => {
  // Proves search (name, any case, trimmed), status and creator narrow the list together.
  it.each<[string, Partial<MeetingFilters>, string[]]>([
    ["nothing set", {}, ["1", "2", "3", "4"]],
    ["search in another case", { search: "  CALL " }, ["1"]],
    ["status", { status: "done" }, ["1"]],
    ["processing status", { status: "processing" }, ["4"]],
    ["creator", { creator: "ann" }, ["1", "3"]],
    ["creator and status", { creator: "ann", status: "error" }, ["3"]],
    ["search matching nothing", { search: "zzz" }, []],
  ])("%s", (_name, change, expected) => {
    expect(filterMeetings(meetings, { ...all, ...change }).map((m) => m.id)).toEqual(expected);
  });
});

describe("pageOf", () => {
  const items = Array.from({ length: MEETINGS_PER_PAGE * 2 + 3 }, (_, i) => i);
  // Proves pages hold the page size, the last one the rest, and out-of-range pages are clamped.
  it.each<[number, number, number, number]>([
    [1, 1, 0, MEETINGS_PER_PAGE],
    [3, 3, MEETINGS_PER_PAGE * 2, 3],
    [9, 3, MEETINGS_PER_PAGE * 2, 3],
    [0, 1, 0, MEETINGS_PER_PAGE],
  ])("page %i shows page %i", (asked, page, first, count) => {
    const shown = pageOf(items, asked);
    expect([shown.page, shown.pages, shown.items[0], shown.items.length]).toEqual([
      page,
      3,
      first,
      count,
    ]);
  });

  it("has one empty page for no items", () => {
    expect(pageOf([], 2)).toEqual({ items: [], page: 1, pages: 1 });
  });
});

describe("mergeStatuses", () => {
  // Proves fresh statuses replace the listed ones, rows the call omits stay, and ids the list
  // does not know are reported for fetching.
  it("applies statuses and reports unknown meetings", () => {
    const merged = mergeStatuses(meetings.slice(0, 2), [
      { id: "2", status: "done", duration_seconds: 60 },
      { id: "9", status: "pending" },
    ]);
    expect(merged.meetings.map((m) => [m.id, m.status, m.name])).toEqual([
      ["1", "done", "Kick-off Call"],
      ["2", "done", "Weekly sync"],
    ]);
    expect(merged.meetings[1]!.duration_seconds).toBe(60);
    expect(merged.unknownIds).toEqual(["9"]);
  });
});

describe("kept filters", () => {
  // Proves each project keeps its own state for the page load.
  it("keeps the state per project", () => {
    keepMeetingFilters("p1", { ...all, search: "sync", page: 2 });
    expect(keptMeetingFilters("p1")).toMatchObject({ search: "sync", page: 2 });
    expect(keptMeetingFilters("p2")).toEqual(all);
  });
});
