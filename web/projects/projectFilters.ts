// Filters, sorts, grouping and head figures of the project dashboard and list. All of it works on
// the loaded summaries, so both modes share it; the dashboard lets the server do the rest.
import type { ProjectSummary } from "@/api/projects";
import { normaliseCategory, normaliseStatus } from "./projectModel";

/** Defaults and fixed figures of the project pages. */
export const projectListDefaults = {
  dashboardLimit: 12,
  sort: "last_meeting_desc",
  nearDeadlineMs: 604_800_000,
  searchDelayMs: 300,
  memberSearchDelayMs: 250,
  viewModeKey: "projects_view_mode",
} as const;

/** The sidebar filters. */
export const sidebarFilters = [
  "all",
  "scheduled",
  "mine",
  "company",
  "meeting",
  "completed",
  "in_progress",
  "near_deadline",
] as const;

/** One sidebar filter. */
export type SidebarFilter = (typeof sidebarFilters)[number];

/** The sorts, in the order the picker lists them. */
export const projectSorts = [
  "last_meeting_desc",
  "updated_desc",
  "created_desc",
  "name_asc",
] as const;

/** One sort. */
export type ProjectSort = (typeof projectSorts)[number];

/** Who is looking: the filters "mine" and "company" need it. */
export type Viewer = { id: string; company_id?: string | null };

/** A date-time text as milliseconds; 0 when missing or invalid. */
export function timeOf(value: string | null | undefined): number {
  const time = value ? Date.parse(value) : NaN;
  return Number.isNaN(time) ? 0 : time;
}

/** Whether a project that is still open has a deadline within 7 days (past ones included). */
export function isNearDeadline(project: ProjectSummary, now: number): boolean {
  const status = normaliseStatus(project.status);
  if (status === "completed" || status === "cancelled") return false;
  const deadline = project.deadline_at ? Date.parse(project.deadline_at) : NaN;
  return !Number.isNaN(deadline) && deadline <= now + projectListDefaults.nearDeadlineMs;
}

function involves(project: ProjectSummary, userId: string): boolean {
  return project.owner_id === userId || (project.members ?? []).some((m) => m.user_id === userId);
}

/** The projects a sidebar filter keeps. */
export function applySidebarFilter(
  projects: readonly ProjectSummary[],
  filter: SidebarFilter,
  viewer: Viewer,
  now: number,
): ProjectSummary[] {
  const keep: Record<SidebarFilter, (p: ProjectSummary) => boolean> = {
    all: () => true,
    scheduled: (p) => p.has_scheduled_meeting === true,
    mine: (p) => p.owner_id === viewer.id,
    company: (p) => !viewer.company_id || involves(p, viewer.id),
    meeting: (p) => p.has_active_meeting === true,
    completed: (p) => normaliseStatus(p.status) === "completed",
    in_progress: (p) => normaliseStatus(p.status) === "in_progress",
    near_deadline: (p) => isNearDeadline(p, now),
  };
  return projects.filter(keep[filter]);
}

/** The list page's own filters. */
export type ListFilters = {
  search: string;
  category: string;
  status: string;
};

/** Keeps the projects matching the category, status and search text ("all" keeps everything). */
export function applyListFilters(
  projects: readonly ProjectSummary[],
  { search, category, status }: ListFilters,
): ProjectSummary[] {
  const needle = search.trim().toLowerCase();
  return projects.filter((p) => {
    if (category !== "all" && normaliseCategory(p.workspace_category) !== category) return false;
    if (status !== "all" && normaliseStatus(p.status) !== status) return false;
    if (needle === "") return true;
    return `${p.name ?? ""} ${p.description ?? ""}`.toLowerCase().includes(needle);
  });
}

/** The projects in a sort's order (a new list; ties keep their order). */
export function sortProjects(
  projects: readonly ProjectSummary[],
  sort: string,
  locale: string,
): ProjectSummary[] {
  const newest = (time: (p: ProjectSummary) => number) => (a: ProjectSummary, b: ProjectSummary) =>
    time(b) - time(a);
  const collator = new Intl.Collator(locale);
  const compare: Record<ProjectSort, (a: ProjectSummary, b: ProjectSummary) => number> = {
    last_meeting_desc: newest((p) => timeOf(p.last_meeting_time)),
    updated_desc: newest((p) => timeOf(p.updated_at || p.created_at)),
    created_desc: newest((p) => timeOf(p.created_at)),
    name_asc: (a, b) => collator.compare(a.name ?? "", b.name ?? ""),
  };
  const order = compare[sort as ProjectSort] ?? compare.last_meeting_desc;
  return [...projects].sort(order);
}

/** The projects of one owner, for the company view. */
export type OwnerGroup = {
  ownerId: string;
  name: string;
  avatarUrl: string | null;
  projects: ProjectSummary[];
};

/**
 * Groups projects by owner: the owner's name from the member list, else the last six characters
 * of the owner id; groups sorted by name ignoring case and accents.
 */
export function groupByOwner(projects: readonly ProjectSummary[], locale: string): OwnerGroup[] {
  const groups = new Map<string, OwnerGroup>();
  for (const project of projects) {
    const ownerId = project.owner_id ?? "";
    let group = groups.get(ownerId);
    if (!group) {
      group = { ownerId, name: ownerId.slice(-6), avatarUrl: null, projects: [] };
      groups.set(ownerId, group);
    }
    const owner = (project.members ?? []).find((m) => m.user_id === ownerId);
    if (owner?.name && group.name === ownerId.slice(-6)) {
      group.name = owner.name;
      group.avatarUrl = owner.avatar_url ?? null;
    }
    group.projects.push(project);
  }
  const collator = new Intl.Collator(locale, { sensitivity: "base" });
  return [...groups.values()].sort((a, b) => collator.compare(a.name, b.name));
}

/** The figures in the dashboard's head. */
export type HeadFigures = {
  /** The number of projects, with "+" when the list may go on. */
  projectCount: string;
  aiReadyHours: number;
  /** Weekly savings with one decimal and "h". */
  weeklySavings: string;
};

/** The dashboard head's figures for the listed projects. */
export function headFigures(projects: readonly ProjectSummary[]): HeadFigures {
  const count = projects.length;
  const withoutUpcoming = projects.filter((p) => p.has_scheduled_meeting !== true).length;
  const more = withoutUpcoming >= projectListDefaults.dashboardLimit ? "+" : "";
  return {
    projectCount: `${count}${more}`,
    aiReadyHours: 4 * count,
    weeklySavings: `${Math.max(1.2, 0.4 * count + 1).toFixed(1)}h`,
  };
}

/** Whether the search, category, status and sort are all at their defaults. */
export function filtersAtDefaults(filters: ListFilters & { sort: string }): boolean {
  return (
    filters.search === "" &&
    filters.category === "all" &&
    filters.status === "all" &&
    filters.sort === projectListDefaults.sort
  );
}
