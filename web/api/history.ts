// The activity history across the user's projects: event records of the notification form.
import type { EventRecord } from "@/i18n/eventTexts";
import { rest } from "./rest";

/** One entry of the history. */
export type HistoryEntry = EventRecord & {
  id: string;
  created_at?: string | null;
  project_id?: string | null;
  actor_id?: string | null;
  actor_name?: string | null;
};

/** A page of the history and the number of entries in all. */
export type HistoryPage = { items: HistoryEntry[]; total: number };

/** Entries a history page holds. */
export const historyPageSize = 20;

/** GET /api/v1/history: page `page` (1-based), filtered by `q` when it is not empty. */
export async function fetchHistory(page: number, q: string): Promise<HistoryPage> {
  const params: Record<string, string | number> = { page, page_size: historyPageSize };
  if (q !== "") params.q = q;
  const reply = await rest.get("/api/v1/history", { params });
  const body = (reply.data ?? {}) as { items?: unknown; total?: unknown };
  const items = Array.isArray(body.items) ? (body.items as HistoryEntry[]) : [];
  return { items, total: typeof body.total === "number" ? body.total : items.length };
}
