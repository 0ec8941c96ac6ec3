"use client";

// The meetings tab: search, status and creator filters, pages, and each meeting's menu.
import Link from "next/link";
import { useEffect, useMemo, useState } from "react";
import type { MeetingRow } from "@/api/recordings";
import { localeOf } from "@/i18n/languages";
import { useLanguage } from "@/i18n/LanguageProvider";
import { parseBackendDate } from "@/lib/dates";
import { recordingHref } from "@/lib/routes";
import { Button, focusRing } from "@/ui/Button";
import {
  filterMeetings,
  keepMeetingFilters,
  keptMeetingFilters,
  pageOf,
  type MeetingFilters,
} from "./meetingFilters";
import { meetingStatuses, meetingStatusOf, type MeetingStatus } from "./meetingStatus";
import { MeetingRowMenu } from "./MeetingRowMenu";
import type { RenderMeetingChange, RenderNewMeeting } from "./meetingSlots";
import type { MeetingContext, Member } from "./projectRecord";
import type { WorkspaceTexts } from "./texts";
import { useProjectMeetings } from "./useProjectMeetings";
import { FilterBar, FilterChoice, FilterToggle, ListSearch } from "../FilterBar";

/** Properties of the meetings tab. */
export type MeetingsTabProps = {
  projectId: string;
  projectName: string;
  meetingContext: MeetingContext;
  members: readonly Member[];
  viewerId: string;
  /** Whether the caller may change any meeting of the project (owner or admin). */
  canEdit: boolean;
  texts: WorkspaceTexts;
  /** The creation form; without it the tab offers no "New Meeting". */
  renderNewMeeting?: RenderNewMeeting;
  /** The rename, move and delete dialog; without it the rows offer no changes. */
  renderMeetingChange?: RenderMeetingChange;
};

const statusTone: Record<MeetingStatus, string> = {
  not_started: "bg-surface-muted text-muted",
  waiting: "bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-200",
  in_meeting: "bg-brand-100 text-brand-700 dark:bg-brand-900 dark:text-brand-200",
  processing: "bg-violet-100 text-violet-700 dark:bg-violet-950 dark:text-violet-200",
  done: "bg-success/10 text-success",
  error: "bg-danger/10 text-danger",
};

/** The project's meetings. */
export function MeetingsTab({
  projectId,
  projectName,
  meetingContext,
  members,
  viewerId,
  canEdit,
  texts,
  renderNewMeeting,
  renderMeetingChange,
}: MeetingsTabProps) {
  const { language } = useLanguage();
  const [creating, setCreating] = useState(false);
  const [filters, setFilters] = useState<MeetingFilters>(() => keptMeetingFilters(projectId));
  const list = useProjectMeetings(projectId);
  useEffect(() => keepMeetingFilters(projectId, filters), [projectId, filters]);

  const change = (next: Partial<MeetingFilters>) =>
    setFilters((current) => ({ ...current, page: 1, ...next }));
  const memberName = useMemo(
    () => new Map(members.map((m) => [m.userId, m.name || m.email])),
    [members],
  );
  const creators = useMemo(
    () => [...new Set((list.meetings ?? []).map((m) => m.created_by ?? "").filter(Boolean))],
    [list.meetings],
  );
  const creatorName = (meeting: MeetingRow) =>
    memberName.get(meeting.created_by ?? "") || meeting.created_by_name || "";
  const shown = pageOf(filterMeetings(list.meetings ?? [], filters), filters.page);
  const dateFormat = new Intl.DateTimeFormat(localeOf(language), {
    dateStyle: "medium",
    timeStyle: "short",
  });

  return (
    <section aria-label={texts.tabs.meetings} className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <ListSearch
          label={texts.searchMeetings}
          value={filters.search}
          onChange={(search) => change({ search })}
        />
        <FilterToggle
          label={texts.filters}
          open={filters.filterBarOpen}
          onToggle={() => setFilters((f) => ({ ...f, filterBarOpen: !f.filterBarOpen }))}
        />
        {canEdit && renderNewMeeting && (
          <Button variant="primary" className="ml-auto" onClick={() => setCreating(true)}>
            {texts.newMeeting}
          </Button>
        )}
      </div>
      {creating &&
        renderNewMeeting?.({
          projectId,
          projectName,
          meetingContext,
          onClose: () => setCreating(false),
        })}
      {filters.filterBarOpen && (
        <FilterBar>
          <FilterChoice
            label={texts.status}
            value={filters.status}
            onChange={(status) => change({ status: status as MeetingFilters["status"] })}
            allLabel={texts.all}
            options={meetingStatuses.map((status) => [status, texts.meetingStatuses[status]])}
          />
          <FilterChoice
            label={texts.creator}
            value={filters.creator}
            onChange={(creator) => change({ creator })}
            allLabel={texts.all}
            options={creators.map((id) => [id, memberName.get(id) || id])}
          />
          <Button
            disabled={
              filters.status === "all" && filters.creator === "all" && filters.search === ""
            }
            onClick={() => change({ search: "", status: "all", creator: "all" })}
          >
            {texts.clearFilters}
          </Button>
        </FilterBar>
      )}
      {list.failed && (
        <p
          role="alert"
          className="rounded-card border border-danger/40 bg-danger/10 p-4 text-danger"
        >
          {texts.meetingsFailed}
        </p>
      )}
      {!list.failed && list.meetings === null && <p className="text-muted">{texts.loading}</p>}
      {list.meetings !== null && shown.items.length === 0 && (
        <p className="rounded-card border border-dashed border-border p-8 text-center text-muted">
          {list.meetings.length === 0 ? texts.noMeetings : texts.noMatchingMeetings}
        </p>
      )}
      {shown.items.length > 0 && (
        <ul className="flex flex-col divide-y divide-border rounded-card border border-border bg-surface">
          {shown.items.map((meeting) => {
            const status = meetingStatusOf(meeting);
            const name = meeting.name || texts.untitledMeeting;
            const created = parseBackendDate(meeting.created_at ?? null);
            return (
              <li
                key={meeting.id}
                data-testid="meeting-row"
                className="flex items-center gap-3 p-3"
              >
                <div className="flex min-w-0 flex-1 flex-col">
                  <Link
                    href={recordingHref(meeting.id)}
                    className={`truncate font-medium hover:underline ${focusRing}`}
                  >
                    {name}
                  </Link>
                  <span className="text-caption text-muted">
                    {[created ? dateFormat.format(created) : "", creatorName(meeting)]
                      .filter(Boolean)
                      .join(" · ")}
                  </span>
                </div>
                <span className={`rounded-full px-2 py-0.5 text-caption ${statusTone[status]}`}>
                  {texts.meetingStatuses[status]}
                </span>
                <MeetingRowMenu
                  meeting={meeting}
                  name={name}
                  projectId={projectId}
                  canChange={canEdit || (viewerId !== "" && meeting.created_by === viewerId)}
                  texts={texts}
                  renderMeetingChange={renderMeetingChange}
                  onRenamed={(renamed) =>
                    list.update((all) =>
                      all.map((m) => (m.id === meeting.id ? { ...m, name: renamed } : m)),
                    )
                  }
                  onGone={() => list.update((all) => all.filter((m) => m.id !== meeting.id))}
                />
              </li>
            );
          })}
        </ul>
      )}
      {shown.pages > 1 && (
        <div className="flex items-center justify-end gap-2">
          <Button
            disabled={shown.page <= 1}
            onClick={() => setFilters((f) => ({ ...f, page: shown.page - 1 }))}
          >
            {texts.previousPage}
          </Button>
          <span className="text-muted">{texts.pageOf(shown.page, shown.pages)}</span>
          <Button
            disabled={shown.page >= shown.pages}
            onClick={() => setFilters((f) => ({ ...f, page: shown.page + 1 }))}
          >
            {texts.nextPage}
          </Button>
        </div>
      )}
    </section>
  );
}
