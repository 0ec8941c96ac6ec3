// Where a notification leads: a tab of its project's workspace, with the item to open.
import { projectHref } from "@/lib/routes";
import type { AppNotification } from "@/api/notifications";

type LinkField =
  "project_id" | "entity_type" | "entity_id" | "issue_id" | "task_id" | "recording_id";

/** A link field from the notification, else from its data; "" when absent. */
function field(notification: AppNotification, name: LinkField): string {
  for (const value of [notification[name], notification.data?.[name]]) {
    if (typeof value === "string" && value !== "") return value;
    if (typeof value === "number") return String(value);
  }
  return "";
}

const tabByEntityType: Readonly<Record<string, string>> = {
  document: "documents",
  contribution: "contributions",
  summary: "summary",
  schedule: "schedule",
  design: "studio",
};

const tabByType: Readonly<Record<string, string>> = {
  project_member_added: "members",
  project_member_added_self: "members",
  project_member_added_team: "members",
  project_settings_updated: "settings",
  project_document_uploaded: "documents",
  project_summary_created: "summary",
  project_schedule_created: "schedule",
  project_design_created: "studio",
};

function tabOf(type: string, entityType: string): string {
  if (entityType === "project") return type.includes("member") ? "members" : "settings";
  const byEntity = tabByEntityType[entityType];
  if (byEntity) return byEntity;
  if (type.startsWith("project_contribution_")) return "contributions";
  return tabByType[type] ?? "meetings";
}

/** The in-app address a notification opens, or null when it opens nothing. */
export function notificationHref(notification: AppNotification): string | null {
  const projectId = field(notification, "project_id");
  const type = notification.type ?? "";
  if (projectId === "" || type === "project_deleted") return null;
  const entityType = field(notification, "entity_type");
  const entityId = field(notification, "entity_id");

  const issue = field(notification, "issue_id") || (entityType === "project_issue" ? entityId : "");
  if (issue) return projectHref(projectId, { tab: "schedule", issue });

  const task = field(notification, "task_id") || (entityType === "schedule_task" ? entityId : "");
  if (task) return projectHref(projectId, { tab: "schedule", task });

  const recordingId = field(notification, "recording_id");
  if (recordingId || entityType === "recording" || type === "project_meeting_started") {
    return projectHref(projectId, { tab: "meetings", recording: recordingId || entityId });
  }
  return projectHref(projectId, { tab: tabOf(type, entityType) });
}
