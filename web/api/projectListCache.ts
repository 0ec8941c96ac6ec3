// In-memory project lists shared by the dashboard and the project list. The API client empties
// them after changes and counts deletions and moves in `revision`, so that a list reply that
// raced with one of those can be recognised and dropped.

/** A project as far as the list cache needs to know it. */
export type CachedProject = { id: string | number } & Record<string, unknown>;

/** One cached list. */
export type ProjectListEntry<P extends CachedProject = CachedProject> = {
  /** The projects of the list. */
  projects: P[];
  /** When the list was fetched, milliseconds since 1970. */
  fetchedAt: number;
};

/** Settings of the cache. */
export const projectListDefaults = {
  staleAfterMs: 30_000,
} as const;

const lists = new Map<string, ProjectListEntry>();
let revision = 0;

function keyOf(userId: string, filter: string): string {
  return JSON.stringify([userId, filter]);
}

/** The current cache revision (deletions and moves seen so far). */
export function projectListRevision(): number {
  return revision;
}

/** The cached list for a user and filter text, or undefined. */
export function getProjectList(userId: string, filter: string): ProjectListEntry | undefined {
  return lists.get(keyOf(userId, filter));
}

/** Whether an entry is older than 30 seconds at `nowMs` and should be fetched again. */
export function isProjectListStale(entry: ProjectListEntry, nowMs: number = Date.now()): boolean {
  return nowMs - entry.fetchedAt > projectListDefaults.staleAfterMs;
}

/** Stores a fetched list. */
export function setProjectList(
  userId: string,
  filter: string,
  projects: CachedProject[],
  fetchedAt: number = Date.now(),
): void {
  lists.set(keyOf(userId, filter), { projects, fetchedAt });
}

/** Empties every cached list. */
export function clearProjectLists(): void {
  lists.clear();
}

/** Removes one project from every cached list and counts the deletion. */
export function forgetDeletedProject(projectId: string): void {
  for (const entry of lists.values()) {
    entry.projects = entry.projects.filter((project) => String(project.id) !== projectId);
  }
  revision += 1;
}

/** Counts a move of a project and empties the lists (their tree shape changed). */
export function forgetMovedProject(): void {
  revision += 1;
  lists.clear();
}
