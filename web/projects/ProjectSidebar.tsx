"use client";

import type { SidebarFilter } from "./projectFilters";
import type { ProjectTexts } from "./texts";

/** Properties of the filter sidebar. */
export type ProjectSidebarProps = {
  texts: ProjectTexts;
  value: SidebarFilter;
  /** Whether the user belongs to a company ("Company projects" is offered only then). */
  showCompany: boolean;
  onChange(filter: SidebarFilter): void;
};

const general: SidebarFilter[] = ["all", "scheduled", "mine", "company"];
const byStatus: SidebarFilter[] = ["meeting", "completed", "in_progress", "near_deadline"];

/** The sidebar filters, shown on windows at least 1024 pixels wide. */
export function ProjectSidebar({ texts, value, showCompany, onChange }: ProjectSidebarProps) {
  const item = (filter: SidebarFilter) => (
    <li key={filter}>
      <button
        type="button"
        aria-pressed={value === filter}
        onClick={() => onChange(filter)}
        className={`w-full rounded-control px-3 py-2 text-left focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500 ${
          value === filter
            ? "bg-brand-50 font-semibold text-brand-700 dark:bg-brand-900 dark:text-brand-100"
            : "text-text hover:bg-surface-muted"
        }`}
      >
        {texts.sidebar[filter]}
      </button>
    </li>
  );
  return (
    <nav aria-label={texts.filters} className="hidden w-60 shrink-0 lg:block">
      <ul className="flex flex-col gap-1">
        {general.filter((filter) => filter !== "company" || showCompany).map(item)}
      </ul>
      <h2 className="mt-5 mb-2 px-3 text-caption font-semibold tracking-wide text-muted uppercase">
        {texts.byStatus}
      </h2>
      <ul className="flex flex-col gap-1">{byStatus.map(item)}</ul>
    </nav>
  );
}
