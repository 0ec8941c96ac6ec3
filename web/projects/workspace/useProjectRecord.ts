"use client";

// Loads one project's record (or takes it from this page load's store) and keeps the store in
// step with every change the page makes.
import { useCallback, useEffect, useState } from "react";
import { fetchProject, type ProjectRecordWire } from "@/api/projects";
import { storeProject, storedProject } from "./projectStore";
import { readProjectRecord, type ProjectRecord } from "./projectRecord";

/** The record's loading state and how to change it. */
export type ProjectRecordState = {
  record: ProjectRecord | null;
  failed: boolean;
  /** Fetches the record again. */
  reload(): Promise<void>;
  /** Shows a project reply that a change returned. */
  accept(wire: ProjectRecordWire): void;
};

/** The record of `projectId` once `enabled` (the session is restored). */
export function useProjectRecord(projectId: string, enabled: boolean): ProjectRecordState {
  const [wire, setWire] = useState<ProjectRecordWire | null>(
    () => storedProject(projectId) ?? null,
  );
  const [failed, setFailed] = useState(false);

  const accept = useCallback((next: ProjectRecordWire) => {
    storeProject(next);
    setWire(next);
  }, []);

  const reload = useCallback(async () => {
    try {
      accept(await fetchProject(projectId));
      setFailed(false);
    } catch {
      setFailed(true);
    }
  }, [projectId, accept]);

  useEffect(() => {
    if (!enabled || projectId === "") return;
    const kept = storedProject(projectId);
    if (kept) {
      setWire(kept);
      return;
    }
    setWire(null);
    let current = true;
    fetchProject(projectId).then(
      (fetched) => {
        if (!current) return;
        storeProject(fetched);
        setWire(fetched);
        setFailed(false);
      },
      () => current && setFailed(true),
    );
    return () => {
      current = false;
    };
  }, [projectId, enabled]);

  const record = wire && String(wire.id) === projectId ? readProjectRecord(wire) : null;
  return { record, failed, reload, accept };
}
