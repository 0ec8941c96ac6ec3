"use client";

import { LayoutGrid, List, Plus } from "lucide-react";
import Link from "next/link";
import { useEffect, useMemo, useState, type ReactNode } from "react";
import type { ProjectSummary } from "@/api/projects";
import { localeOf } from "@/i18n/languages";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { useShellConfig } from "@/shell/page/AppShellProvider";
import { useMainNavItems } from "@/shell/page/useMainNavItems";
import { AccountPreferences } from "@/projects/preferences/AccountPreferences";
import { useAuth } from "@/shell/session/AuthProvider";
import { CreateProjectDialog } from "./CreateProjectDialog";
import { DashboardFooter } from "./DashboardFooter";
import { DashboardHead } from "./DashboardHead";
import {
  keepPageState,
  keptPageState,
  clearedFilters,
  readViewMode,
  writeViewMode,
  type ProjectPageMode,
  type ProjectPageState,
  type ViewMode,
} from "./pageState";
import { ProjectCard } from "./ProjectCard";
import {
  applyListFilters,
  applySidebarFilter,
  filtersAtDefaults,
  groupByOwner,
  projectListDefaults,
  projectSorts,
  sortProjects,
} from "./projectFilters";
import { projectCategories, projectStatuses, normaliseStatus } from "./projectModel";
import { dashboardQuery, listCacheKey } from "./projectQuery";
import { ProjectSidebar } from "./ProjectSidebar";
import { projectTexts, type ProjectTexts } from "./texts";
import { useProjectList } from "./useProjectList";
import { buttonClass } from "@/ui/Button";
import { FilterBar, FilterChoice, filterControlClass, FilterToggle, ListSearch } from "./FilterBar";

/** The project dashboard ("dashboard") or the list of every project ("projects"). */
export function ProjectsView({ mode }: { mode: ProjectPageMode }) {
  const { user } = useAuth({ requireAuth: true });
  const { language } = useLanguage();
  const texts = useTexts(projectTexts);
  const navItems = useMainNavItems();
  const [state, setState] = useState<ProjectPageState>(() => keptPageState(mode));
  const [viewMode, setViewMode] = useState<ViewMode>("grid");
  const [creating, setCreating] = useState(false);
  const [debouncedSearch, setDebouncedSearch] = useState(state.search);

  useShellConfig({
    title: mode === "dashboard" ? texts.dashboardTitle : texts.listTitle,
    navItems,
  });

  useEffect(() => setViewMode(readViewMode()), []);
  useEffect(() => keepPageState(mode, state), [mode, state]);

  // The dashboard asks the server 300 ms after the last key; the list filters at once.
  useEffect(() => {
    if (mode !== "dashboard") return;
    const timer = window.setTimeout(
      () => setDebouncedSearch(state.search),
      projectListDefaults.searchDelayMs,
    );
    return () => window.clearTimeout(timer);
  }, [mode, state.search]);

  const query = mode === "dashboard" ? dashboardQuery(state, debouncedSearch) : null;
  const list = useProjectList(user?.id ?? null, listCacheKey(mode, query), query);

  const update = (change: Partial<ProjectPageState>) =>
    setState((current) => ({ ...current, ...change }));
  const chooseView = (next: ViewMode) => {
    setViewMode(next);
    writeViewMode(next);
  };

  const locale = localeOf(language);
  const viewerId = user?.id ?? "";
  const companyId = user?.company_id ?? null;
  const shown = useMemo(() => {
    const viewer = { id: viewerId, company_id: companyId };
    const kept = applySidebarFilter(list.projects ?? [], state.sidebarFilter, viewer, Date.now());
    if (mode === "dashboard") return kept;
    return sortProjects(applyListFilters(kept, state), state.sort, locale);
  }, [list.projects, state, mode, locale, viewerId, companyId]);

  if (!user) return null;
  const cardProps = { layout: viewMode, viewerId: user.id, language, texts } as const;
  const cards = (projects: ProjectSummary[]) => (
    <div
      className={
        viewMode === "grid"
          ? "grid grid-cols-1 gap-4 sm:grid-cols-2 xl:grid-cols-3"
          : "flex flex-col gap-2"
      }
    >
      {projects.map((project) => (
        <ProjectCard key={project.id} project={project} {...cardProps} />
      ))}
    </div>
  );

  return (
    <div className="flex min-h-full gap-6 p-4 lg:p-6">
      <ProjectSidebar
        texts={texts}
        value={state.sidebarFilter}
        showCompany={Boolean(user.company_id)}
        onChange={(sidebarFilter) => update({ sidebarFilter })}
      />
      <div className="flex min-w-0 flex-1 flex-col gap-5">
        {mode === "dashboard" && (
          <>
            <div className="flex justify-end">
              <AccountPreferences />
            </div>
            <DashboardHead projects={list.projects ?? []} texts={texts} />
          </>
        )}
        <Toolbar
          texts={texts}
          state={state}
          viewMode={viewMode}
          projects={list.projects ?? []}
          onChange={update}
          onView={chooseView}
          onCreate={() => setCreating(true)}
        />
        {list.failed && (
          <p
            role="alert"
            className="rounded-card border border-danger/40 bg-danger/10 p-4 text-danger"
          >
            {texts.loadFailed}
          </p>
        )}
        {!list.failed && list.projects === null && <p className="text-muted">{texts.loading}</p>}
        {list.projects !== null && shown.length === 0 && !list.failed && (
          <p className="rounded-card border border-dashed border-border p-8 text-center text-muted">
            {texts.noProjects}
          </p>
        )}
        {shown.length > 0 &&
          (mode === "dashboard" ? (
            <DashboardSections projects={shown} texts={texts} render={cards} />
          ) : state.sidebarFilter === "company" && user.company_id ? (
            groupByOwner(shown, locale).map((group) => (
              <section key={group.ownerId} aria-label={group.name} className="flex flex-col gap-3">
                <h2 className="flex items-center gap-2 font-display font-semibold">
                  {group.avatarUrl ? (
                    <img
                      src={group.avatarUrl}
                      alt=""
                      className="size-6 rounded-full object-cover"
                    />
                  ) : (
                    <span className="flex size-6 items-center justify-center rounded-full bg-surface-muted text-caption">
                      {(group.name[0] ?? "?").toUpperCase()}
                    </span>
                  )}
                  {group.name}
                </h2>
                {cards(group.projects)}
              </section>
            ))
          ) : (
            cards(shown)
          ))}
        {mode === "dashboard" && <DashboardFooter texts={texts} />}
      </div>
      {creating && (
        <CreateProjectDialog
          texts={texts}
          onClose={() => setCreating(false)}
          onCreated={() => {
            setCreating(false);
            list.reload();
          }}
        />
      )}
    </div>
  );
}

function DashboardSections({
  projects,
  texts,
  render,
}: {
  projects: ProjectSummary[];
  texts: ProjectTexts;
  render(projects: ProjectSummary[]): ReactNode;
}) {
  const upcoming = projects.filter((p) => p.has_scheduled_meeting === true);
  const others = projects.filter((p) => p.has_scheduled_meeting !== true);
  const section = (title: string, list: ProjectSummary[], viewAll: boolean) => (
    <section aria-label={title} className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <h2 className="font-display text-lead font-semibold">
          {title} <span className="text-muted">({list.length})</span>
        </h2>
        {viewAll && (
          <Link
            href="/projects"
            className="font-medium text-brand-600 hover:underline dark:text-brand-300"
          >
            {texts.viewAll}
          </Link>
        )}
      </div>
      {render(list)}
    </section>
  );
  return (
    <>
      {upcoming.length > 0 && section(texts.upcomingSection, upcoming, true)}
      {others.length > 0 && section(texts.recentSection, others, upcoming.length === 0)}
    </>
  );
}

type ToolbarProps = {
  texts: ProjectTexts;
  state: ProjectPageState;
  viewMode: ViewMode;
  projects: ProjectSummary[];
  onChange(change: Partial<ProjectPageState>): void;
  onView(mode: ViewMode): void;
  onCreate(): void;
};

function Toolbar({ texts, state, viewMode, projects, onChange, onView, onCreate }: ToolbarProps) {
  const planning = projects.filter((p) => normaliseStatus(p.status) === "planning").length;
  const inMeeting = projects.filter((p) => p.has_active_meeting === true).length;
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <ListSearch
          label={texts.search}
          value={state.search}
          onChange={(search) => onChange({ search })}
        />
        <FilterToggle
          label={texts.filters}
          open={state.filterBarOpen}
          onToggle={() => onChange({ filterBarOpen: !state.filterBarOpen })}
        />
        <div
          role="group"
          aria-label={texts.viewMode}
          className="inline-flex rounded-control border border-border"
        >
          {(["grid", "list"] as const).map((value) => {
            const Icon = value === "grid" ? LayoutGrid : List;
            return (
              <button
                key={value}
                type="button"
                aria-pressed={viewMode === value}
                aria-label={value === "grid" ? texts.grid : texts.list}
                title={value === "grid" ? texts.grid : texts.list}
                onClick={() => onView(value)}
                className={`p-2 first:rounded-l-control last:rounded-r-control focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500 ${
                  viewMode === value ? "bg-brand-600 text-white" : "hover:bg-surface-muted"
                }`}
              >
                <Icon aria-hidden="true" className="size-4" />
              </button>
            );
          })}
        </div>
        <button type="button" onClick={onCreate} className={buttonClass("primary")}>
          <Plus aria-hidden="true" className="size-4" />
          {texts.newProject}
        </button>
      </div>
      {state.filterBarOpen && (
        <FilterBar>
          <FilterChoice
            label={texts.category}
            value={state.category}
            onChange={(category) => onChange({ category })}
            allLabel={texts.all}
            options={projectCategories.map((value) => [value, texts.categories[value]])}
          />
          <FilterChoice
            label={texts.status}
            value={state.status}
            onChange={(status) => onChange({ status })}
            allLabel={texts.all}
            options={projectStatuses.map((value) => [value, texts.statuses[value]])}
          />
          <FilterChoice
            label={texts.sort}
            value={state.sort}
            onChange={(sort) => onChange({ sort })}
            options={projectSorts.map((value) => [value, texts.sorts[value]])}
          />
          <button
            type="button"
            disabled={filtersAtDefaults(state)}
            onClick={() => onChange(clearedFilters(state))}
            className={`${filterControlClass} hover:bg-surface-muted disabled:opacity-50`}
          >
            {texts.clearFilters}
          </button>
          <span className="ml-auto flex gap-3 text-caption text-muted">
            <span>{texts.planningCount(planning)}</span>
            <span>{texts.inMeetingCount(inMeeting)}</span>
          </span>
        </FilterBar>
      )}
    </div>
  );
}
