// What each settings section sends when it is saved.
import type { ProjectPatch } from "@/api/projects";
import { notificationKeys, type NotificationKey } from "./projectRecord";

/** The overview form's values. */
export type OverviewForm = {
  name: string;
  description: string;
  category: string;
  status: string;
  /** A date as "YYYY-MM-DD", or "" for none. */
  deadline: string;
};

const DATE = /^\d{4}-\d{2}-\d{2}$/;

/** The date part ("YYYY-MM-DD") of a stored deadline, or "". */
export function deadlineDate(stored: string | null): string {
  const date = stored?.slice(0, 10) ?? "";
  return DATE.test(date) ? date : "";
}

/** The overview's change: the deadline as midnight UTC, the description only when not blank. */
export function overviewPatch(form: OverviewForm): ProjectPatch {
  const patch: ProjectPatch = {
    name: form.name.trim(),
    workspace_category: form.category,
    status: form.status,
    deadline_at: DATE.test(form.deadline) ? `${form.deadline}T00:00:00Z` : null,
  };
  if (form.description.trim() !== "") patch.description = form.description.trim();
  return patch;
}

/** The meeting context's change: "Other" and a blank note are sent as null. */
export function meetingContextPatch(topic: string, domain: string, note: string): ProjectPatch {
  return {
    meeting_context: {
      topic: topic === "Other" ? null : topic,
      domain: domain === "Other" ? null : domain,
      note: note.trim() === "" ? null : note.trim(),
    },
  };
}

/** The notifications' change: all nine keys with their values. */
export function notificationsPatch(values: Record<NotificationKey, boolean>): ProjectPatch {
  return { notify_config: notificationKeys.map((key) => ({ key, value: values[key] })) };
}

/** The largest avatar the server takes, in bytes. */
export const AVATAR_MAX_BYTES = 200 * 1024;
