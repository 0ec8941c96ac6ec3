// The projects this page load has already read, so that coming back to one shows it without a
// request; every change the workspace makes replaces the stored copy.
import type { ProjectRecordWire } from "@/api/projects";

const stored = new Map<string, ProjectRecordWire>();

/** The stored reply of a project, if this page load has one. */
export function storedProject(projectId: string): ProjectRecordWire | undefined {
  return stored.get(projectId);
}

/** Keeps a project's latest reply. */
export function storeProject(project: ProjectRecordWire): void {
  stored.set(String(project.id), project);
}

/** Drops a project (after it was deleted). */
export function dropStoredProject(projectId: string): void {
  stored.delete(projectId);
}

/** Forgets every stored project (tests start clean). */
export function forgetStoredProjectsForTesting(): void {
  stored.clear();
}
