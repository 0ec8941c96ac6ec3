// How one history entry is shown: its title and text are the notification texts of its type, with
// a link to its project and who did it.
import type { HistoryEntry } from "@/api/history";
import { eventText } from "@/i18n/eventTexts";
import type { LanguageCode } from "@/i18n/languages";
import { projectHref } from "@/lib/routes";

/** The labels an entry falls back on. */
export type HistoryLabels = { project: string; unknownUser: string; system: string };

/** An entry as the page draws it. */
export type HistoryRow = {
  id: string;
  title: string;
  body: string;
  /** The project's page, or null when the entry names no project. */
  projectHref: string | null;
  projectName: string;
  actor: string;
  type: string;
  createdAt: string | null;
};

function text(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

/** The row of an entry in a language. */
export function historyRow(
  entry: HistoryEntry,
  language: LanguageCode,
  labels: HistoryLabels,
): HistoryRow {
  const { title, body } = eventText(entry, language);
  const data = entry.data ?? {};
  const projectId = text(entry.project_id);
  const actorName = text(data.actor_name) || text(entry.actor_name);
  return {
    id: entry.id,
    title,
    body,
    projectHref: projectId ? projectHref(projectId) : null,
    projectName: text(data.project_name) || text(entry.project_name) || labels.project,
    actor: actorName || (text(entry.actor_id) ? labels.unknownUser : labels.system),
    type: entry.type,
    createdAt: entry.created_at ?? null,
  };
}

/** How many pages `total` entries fill (at least one). */
export function pageCount(total: number, pageSize: number): number {
  return Math.max(1, Math.ceil(total / pageSize));
}
