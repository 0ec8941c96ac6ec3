// The meetings tab's search, filters and pages, kept per project for the page load, and the
// merging of refreshed statuses into the list.
import type { MeetingRow, MeetingStatusRow } from "@/api/recordings";
import { meetingStatusOf, type MeetingStatus } from "./meetingStatus";

/** The meetings tab's state of one project. */
export type MeetingFilters = {
  search: string;
  status: MeetingStatus | "all";
  creator: string | "all";
  filterBarOpen: boolean;
  page: number;
};

/** Meetings per page of the tab. */
export const MEETINGS_PER_PAGE = 20;

const initialFilters: MeetingFilters = {
  search: "",
  status: "all",
  creator: "all",
  filterBarOpen: false,
  page: 1,
};

const kept = new Map<string, MeetingFilters>();

/** The project's kept state, or the initial one. */
export function keptMeetingFilters(projectId: string): MeetingFilters {
  return kept.get(projectId) ?? initialFilters;
}

/** Keeps the project's state until the page is loaded again. */
export function keepMeetingFilters(projectId: string, filters: MeetingFilters): void {
  kept.set(projectId, filters);
}

/** Forgets every kept state (tests start clean). */
export function forgetMeetingFiltersForTesting(): void {
  kept.clear();
}

/** The meetings that match the search (name, case-insensitive), the status and the creator. */
export function filterMeetings(
  meetings: readonly MeetingRow[],
  filters: MeetingFilters,
): MeetingRow[] {
  const needle = filters.search.trim().toLocaleLowerCase();
  return meetings.filter(
    (meeting) =>
      (needle === "" ||
        String(meeting.name ?? "")
          .toLocaleLowerCase()
          .includes(needle)) &&
      (filters.status === "all" || meetingStatusOf(meeting) === filters.status) &&
      (filters.creator === "all" || meeting.created_by === filters.creator),
  );
}

/** The meetings of page `page` (from 1, clamped to the pages there are) and the page count. */
export function pageOf<T>(
  items: readonly T[],
  page: number,
): { items: T[]; page: number; pages: number } {
  const pages = Math.max(1, Math.ceil(items.length / MEETINGS_PER_PAGE));
  const current = Math.min(Math.max(1, Math.floor(page)), pages);
  const start = (current - 1) * MEETINGS_PER_PAGE;
  return { items: items.slice(start, start + MEETINGS_PER_PAGE), page: current, pages };
}

/**
 * The list with the refreshed statuses applied, and the ids the list does not know yet (to be
 * fetched one by one). Meetings the status call no longer names are left as they are.
 */
export function mergeStatuses(
  meetings: readonly MeetingRow[],
  statuses: readonly MeetingStatusRow[],
): { meetings: MeetingRow[]; unknownIds: string[] } {
  const byId = new Map(statuses.map((row) => [String(row.id), row]));
  const known = new Set(meetings.map((meeting) => String(meeting.id)));
  return {
    meetings: meetings.map((meeting) => {
      const fresh = byId.get(String(meeting.id));
      return fresh ? { ...meeting, ...fresh, id: meeting.id } : meeting;
    }),
    unknownIds: [...byId.keys()].filter((id) => !known.has(id)),
  };
}
