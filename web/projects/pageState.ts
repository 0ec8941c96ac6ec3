// What the user set on each project page, kept in memory for the life of the page load so that
// leaving and coming back restores it; the grid/list choice is stored for good.
import { readItem, writeItem } from "@/lib/storage";
import { projectListDefaults, type SidebarFilter } from "./projectFilters";

/** The two modes of the project page. */
export type ProjectPageMode = "dashboard" | "projects";

/** The filters and choices of one mode. */
export type ProjectPageState = {
  search: string;
  category: string;
  status: string;
  sort: string;
  filterBarOpen: boolean;
  sidebarFilter: SidebarFilter;
};

/** Grid or list. */
export type ViewMode = "grid" | "list";

const initialState: ProjectPageState = {
  search: "",
  category: "all",
  status: "all",
  sort: projectListDefaults.sort,
  filterBarOpen: false,
  sidebarFilter: "all",
};

const kept = new Map<ProjectPageMode, ProjectPageState>();

/** The state a mode had when it was last left, else the defaults. */
export function keptPageState(mode: ProjectPageMode): ProjectPageState {
  return kept.get(mode) ?? initialState;
}

/** Keeps a mode's state for when the page is entered again. */
export function keepPageState(mode: ProjectPageMode, state: ProjectPageState): void {
  kept.set(mode, state);
}

/** The state after "Clear filters": search, category, status and sort back to their defaults. */
export function clearedFilters(state: ProjectPageState): ProjectPageState {
  const { search, category, status, sort } = initialState;
  return { ...state, search, category, status, sort };
}

/** The stored grid/list choice ("grid" when none or unreadable). */
export function readViewMode(): ViewMode {
  return readItem(projectListDefaults.viewModeKey) === "list" ? "list" : "grid";
}

/** Stores the grid/list choice. */
export function writeViewMode(mode: ViewMode): void {
  writeItem(projectListDefaults.viewModeKey, mode);
}

/** Forgets every kept state, so that each test starts from the defaults. */
export function forgetPageStatesForTesting(): void {
  kept.clear();
}
