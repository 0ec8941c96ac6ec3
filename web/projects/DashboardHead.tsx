"use client";

import type { ProjectSummary } from "@/api/projects";
import { headFigures } from "./projectFilters";
import type { ProjectTexts } from "./texts";

/** The dashboard's title and its three figures. */
export function DashboardHead({
  projects,
  texts,
}: {
  projects: ProjectSummary[];
  texts: ProjectTexts;
}) {
  const figures = headFigures(projects);
  const items: Array<[string, string]> = [
    [texts.projectsFigure, figures.projectCount],
    [texts.aiReadyHours, String(figures.aiReadyHours)],
    [texts.weeklySavings, figures.weeklySavings],
  ];
  return (
    <header className="flex flex-col gap-4 rounded-card bg-gradient-to-br from-brand-600 to-brand-800 p-6 text-white shadow-sm">
      <h2 className="font-display text-headline font-bold">{texts.dashboardTitle}</h2>
      <dl className="grid grid-cols-3 gap-3">
        {items.map(([label, value]) => (
          <div key={label} className="rounded-control bg-white/10 px-4 py-3">
            <dt className="text-caption text-white/80">{label}</dt>
            <dd className="font-display text-title font-bold" data-testid={`figure-${label}`}>
              {value}
            </dd>
          </div>
        ))}
      </dl>
    </header>
  );
}
