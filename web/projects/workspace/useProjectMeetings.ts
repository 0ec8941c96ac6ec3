"use client";

// The project's meetings for the meetings tab: read whole, then kept current from the project's
// status call while any of them can still change.
import { useCallback, useEffect, useRef, useState } from "react";
import {
  fetchMeeting,
  fetchProjectMeetingStatuses,
  fetchProjectMeetings,
  type MeetingRow,
} from "@/api/recordings";
import { mergeStatuses } from "./meetingFilters";
import { isSettled } from "./meetingStatus";

/** How often statuses are refreshed while a meeting is still running or processing. */
export const STATUS_REFRESH_MS = 10_000;
const LIST_PAGE_SIZE = 100;

/** The meetings list and how to change it. */
export type ProjectMeetings = {
  meetings: MeetingRow[] | null;
  failed: boolean;
  /** Replaces the shown list after a change the page made. */
  update(change: (meetings: MeetingRow[]) => MeetingRow[]): void;
};

async function fetchAll(projectId: string): Promise<MeetingRow[]> {
  const all: MeetingRow[] = [];
  for (let page = 1; ; page += 1) {
    const reply = await fetchProjectMeetings(projectId, page, LIST_PAGE_SIZE);
    all.push(...reply.items);
    if (reply.items.length < LIST_PAGE_SIZE || all.length >= reply.total) return all;
  }
}

/** The meetings of `projectId`. */
export function useProjectMeetings(projectId: string): ProjectMeetings {
  const [meetings, setMeetings] = useState<MeetingRow[] | null>(null);
  const [failed, setFailed] = useState(false);
  const latest = useRef<MeetingRow[] | null>(null);
  latest.current = meetings;

  useEffect(() => {
    let current = true;
    setMeetings(null);
    setFailed(false);
    fetchAll(projectId).then(
      (list) => current && setMeetings(list),
      () => current && setFailed(true),
    );
    return () => {
      current = false;
    };
  }, [projectId]);

  const unsettled = meetings?.some((meeting) => !isSettled(meeting)) ?? false;
  useEffect(() => {
    if (!unsettled) return;
    let current = true;
    const refresh = async () => {
      try {
        const statuses = await fetchProjectMeetingStatuses(projectId);
        if (!current || latest.current === null) return;
        const merged = mergeStatuses(latest.current, statuses);
        const added = await Promise.all(
          merged.unknownIds.map((id) => fetchMeeting(id).catch(() => null)),
        );
        if (!current) return;
        const fresh = added.filter((meeting): meeting is MeetingRow => meeting !== null);
        setMeetings([...fresh, ...merged.meetings]);
      } catch {
        // The next refresh tries again; the list keeps what it showed.
      }
    };
    const timer = window.setInterval(refresh, STATUS_REFRESH_MS);
    return () => {
      current = false;
      window.clearInterval(timer);
    };
  }, [projectId, unsettled]);

  const update = useCallback(
    (change: (list: MeetingRow[]) => MeetingRow[]) =>
      setMeetings((list) => (list === null ? list : change(list))),
    [],
  );
  return { meetings, failed, update };
}
