"use client";

// The project's documents for the documents tab: read when the tab opens, after every change,
// and every 3 seconds while one is still being ingested.
import { useCallback, useEffect, useState } from "react";
import { fetchProjectDocuments, type ProjectDocument } from "@/api/projectDocuments";
import { ingestionRefreshMs, needsRefresh } from "./documentRules";

/** The documents list and how to read it again. */
export type ProjectDocuments = {
  documents: ProjectDocument[] | null;
  failed: boolean;
  reload(): Promise<void>;
};

/** The documents of `projectId`. */
export function useProjectDocuments(projectId: string): ProjectDocuments {
  const [documents, setDocuments] = useState<ProjectDocument[] | null>(null);
  const [failed, setFailed] = useState(false);

  const reload = useCallback(async () => {
    try {
      setDocuments(await fetchProjectDocuments(projectId));
      setFailed(false);
    } catch {
      setFailed(true);
    }
  }, [projectId]);

  useEffect(() => {
    setDocuments(null);
    void reload();
  }, [reload]);

  const refreshing = documents !== null && needsRefresh(documents);
  useEffect(() => {
    if (!refreshing) return;
    const timer = window.setInterval(() => void reload(), ingestionRefreshMs);
    return () => window.clearInterval(timer);
  }, [refreshing, reload]);

  return { documents, failed, reload };
}
