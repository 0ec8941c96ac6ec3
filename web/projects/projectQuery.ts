// What the page asks the server for: the dashboard lets the server filter and sort twelve
// projects; the list asks for everything and works locally.
import type { DashboardQuery } from "@/api/projects";
import type { ProjectPageMode, ProjectPageState } from "./pageState";
import { projectListDefaults } from "./projectFilters";

/** The dashboard's query for the current choices (the search text already debounced). */
export function dashboardQuery(
  state: Pick<ProjectPageState, "category" | "status" | "sort">,
  search: string,
): DashboardQuery {
  const query: DashboardQuery = { limit: projectListDefaults.dashboardLimit, sort: state.sort };
  const q = search.trim();
  if (q) query.q = q;
  if (state.category !== "all") query.category = state.category;
  if (state.status !== "all") query.status = state.status;
  return query;
}

/** The key of a mode's list in the in-memory project lists. */
export function listCacheKey(mode: ProjectPageMode, query: DashboardQuery | null): string {
  return mode === "dashboard" && query ? `dashboard:${JSON.stringify(query)}` : "projects";
}
