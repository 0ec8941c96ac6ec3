"use client";

// Loads the projects of one page mode through the in-memory project lists: a kept list shows at
// once and is fetched again when stale; replies that raced with a newer request, a sign-out or
// a deletion or move are dropped.
import { useCallback, useEffect, useRef, useState } from "react";
import { PROJECT_DELETED_EVENT } from "@/api/events";
import {
  getProjectList,
  isProjectListStale,
  projectListRevision,
  setProjectList,
} from "@/api/projectListCache";
import {
  fetchAllProjectSummaries,
  fetchDashboardProjects,
  type DashboardQuery,
  type ProjectSummary,
} from "@/api/projects";
import { isSigningOut, sessionCounter } from "@/api/sessionState";

/** What the page shows of its list. */
export type ProjectListView = {
  projects: ProjectSummary[] | null;
  failed: boolean;
  loading: boolean;
  /** Fetches the list again regardless of its age (after a creation). */
  reload(): void;
};

/** The list for a user and a query (null: the whole list of the list mode). */
export function useProjectList(
  userId: string | null,
  cacheKey: string,
  query: DashboardQuery | null,
): ProjectListView {
  const [projects, setProjects] = useState<ProjectSummary[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [loading, setLoading] = useState(false);
  const [reloads, setReloads] = useState(0);
  const requestSeq = useRef(0);
  const forceNext = useRef(false);
  const queryKey = JSON.stringify(query);

  useEffect(() => {
    if (!userId) return;
    const kept = getProjectList(userId, cacheKey);
    const force = forceNext.current;
    forceNext.current = false;
    if (kept) {
      setProjects(kept.projects as ProjectSummary[]);
      setFailed(false);
      if (!force && !isProjectListStale(kept)) return;
    }
    const seq = ++requestSeq.current;
    const revision = projectListRevision();
    const session = sessionCounter();
    const request: DashboardQuery | null = JSON.parse(queryKey);
    setLoading(true);
    (request ? fetchDashboardProjects(request) : fetchAllProjectSummaries()).then(
      (fresh) => {
        if (seq !== requestSeq.current) return;
        setLoading(false);
        // A deletion or move while the request ran makes its reply suspect; so does a sign-out.
        const raced =
          revision !== projectListRevision() || session !== sessionCounter() || isSigningOut();
        if (raced) return;
        setProjectList(userId, cacheKey, fresh);
        setProjects(fresh);
        setFailed(false);
      },
      () => {
        if (seq !== requestSeq.current) return;
        setFailed(true);
        setLoading(false);
      },
    );
  }, [userId, cacheKey, queryKey, reloads]);

  useEffect(() => {
    const onDeleted = (event: Event) => {
      const id = String((event as CustomEvent<unknown>).detail);
      setProjects((current) => current?.filter((p) => String(p.id) !== id) ?? current);
    };
    window.addEventListener(PROJECT_DELETED_EVENT, onDeleted);
    return () => window.removeEventListener(PROJECT_DELETED_EVENT, onDeleted);
  }, []);

  const reload = useCallback(() => {
    forceNext.current = true;
    setReloads((n) => n + 1);
  }, []);

  return { projects, failed, loading, reload };
}
