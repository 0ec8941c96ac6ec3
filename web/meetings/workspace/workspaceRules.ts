// When the workspace opens, takes a view's report, hides by itself on navigation, and closes
// instead of hiding.
import { projectHref, recordingHref } from "@/lib/routes";
import type {
  ActiveMeeting,
  OpenWorkspaceOptions,
  WorkspaceRecord,
} from "../context/workspaceTypes";

/** The name of a meeting that has none yet. */
export const defaultMeetingName = "New customer meeting";

/**
 * Whether another meeting holds the workspace: one that exists, is not scheduled, is not done, and
 * has no recording id yet or a different one from `recordingId`.
 */
export function otherMeetingActive(
  summary: ActiveMeeting | null,
  recordingId: string | null,
): boolean {
  if (summary === null || summary.scheduled || summary.state === "done") return false;
  return summary.recordingId === null || summary.recordingId !== recordingId;
}

/** Whether the workspace may open the meeting of `options` now. */
export function mayOpenWorkspace(
  summary: ActiveMeeting | null,
  leaving: boolean,
  options: OpenWorkspaceOptions,
): boolean {
  return !leaving && !otherMeetingActive(summary, options.resumeRecording?.id ?? null);
}

/** The workspace record of a new opening at `path`. */
export function workspaceRecord(options: OpenWorkspaceOptions, path: string): WorkspaceRecord {
  return { ...options, visible: options.visible ?? true, openedAtPath: path };
}

/** The summary a new opening starts with, before the view reports. */
export function initialSummary(options: OpenWorkspaceOptions): ActiveMeeting {
  const setupName = options.initialSetup?.recordingName;
  return {
    projectId: options.projectId,
    recordingId: options.resumeRecording?.id ?? null,
    recordingName:
      options.resumeRecording?.name ||
      (typeof setupName === "string" && setupName !== "" ? setupName : defaultMeetingName),
    state: "idle",
    scheduled: options.initialRecording?.scheduled === true,
    elapsedSeconds: 0,
    latestText: "",
    latestTranslationText: "",
    latestSpeaker: "",
  };
}

/**
 * The summary after a view's report: unchanged once the meeting completed or while a leave runs,
 * and unless the summary has no recording id yet or the report's one.
 */
export function acceptStateReport(
  summary: ActiveMeeting | null,
  report: ActiveMeeting,
  blocked: { completed: boolean; leaving: boolean },
): ActiveMeeting | null {
  if (blocked.completed || blocked.leaving) return summary;
  if (
    summary !== null &&
    summary.recordingId !== null &&
    summary.recordingId !== report.recordingId
  )
    return summary;
  return report;
}

/** What hiding does: a scheduled or observed meeting closes, any other keeps running hidden. */
export function hideOutcome(
  summary: ActiveMeeting | null,
  record: WorkspaceRecord | null,
): "close" | "hide" {
  return summary?.scheduled || record?.observe ? "close" : "hide";
}

/**
 * What arriving at `location` (path and query) does to the shown layer: nothing on the page it was
 * shown at or on the meeting's own page; elsewhere it hides as an explicit hide would. A finished
 * meeting has nothing to keep running, so its layer closes instead of covering the new page.
 */
export function navigationOutcome(
  record: WorkspaceRecord | null,
  summary: ActiveMeeting | null,
  location: string,
): "stay" | "hide" | "close" {
  if (record === null || !record.visible) return "stay";
  if (sameAddress(record.openedAtPath, location)) return "stay";
  const recordingId = summary?.recordingId ?? record.resumeRecording?.id ?? null;
  if (recordingId !== null && isMeetingPageOf(location, recordingId)) return "stay";
  return summary?.state === "done" ? "close" : hideOutcome(summary, record);
}

/** Whether `location` is the detail page of the meeting `recordingId` (watched or not). */
export function isMeetingPageOf(location: string, recordingId: string): boolean {
  const address = new URL(location, placeholderOrigin);
  const own = new URL(recordingHref(recordingId), placeholderOrigin);
  return address.pathname === own.pathname && address.searchParams.get("id") === recordingId;
}

// Addresses are compared as parsed, so that "?" and parameter spelling do not matter.
const placeholderOrigin = "https://workspace.invalid";

function sameAddress(first: string, second: string): boolean {
  const a = new URL(first, placeholderOrigin);
  const b = new URL(second, placeholderOrigin);
  a.searchParams.sort();
  b.searchParams.sort();
  return a.pathname === b.pathname && a.search === b.search;
}

/** The project's meetings tab, where a left meeting returns to; the dashboard without a project. */
export function meetingsTabHref(projectId: string | null | undefined): string {
  return projectId ? projectHref(projectId, { tab: "meetings" }) : "/dashboard";
}
