import { describe, expect, it } from "vitest";
import { notificationHref } from "./notificationLink";
import type { AppNotification } from "@/api/notifications";

function note(type: string, extra: Partial<AppNotification> = {}): AppNotification {
  return { id: "n1", type, read: false, created_at: "", project_id: "p7", ...extra };
}

describe("notification link targets", () => {
  // Proves each rule of the link target in order, fields looked up on the item and then in data.
  it.each<[string, AppNotification, string | null]>([
    ["no project", note("project_created", { project_id: null }), null],
    ["deleted project", note("project_deleted"), null],
    [
      "project id only in data",
      note("project_settings_updated", { project_id: undefined, data: { project_id: "p9" } }),
      "/projects/detail?id=p9&tab=settings",
    ],
    [
      "issue id",
      note("project_issue_commented", { issue_id: "i1" }),
      "/projects/detail?id=p7&tab=schedule&issue=i1",
    ],
    [
      "issue as entity",
      note("project_issue_assigned", { entity_type: "project_issue", entity_id: "i2" }),
      "/projects/detail?id=p7&tab=schedule&issue=i2",
    ],
    [
      "task in data",
      note("project_schedule_handoff", { data: { task_id: "t1" } }),
      "/projects/detail?id=p7&tab=schedule&task=t1",
    ],
    [
      "task as entity",
      note("project_schedule_mention", { entity_type: "schedule_task", entity_id: "t2" }),
      "/projects/detail?id=p7&tab=schedule&task=t2",
    ],
    [
      "recording id",
      note("recording_restored", { recording_id: "r1" }),
      "/projects/detail?id=p7&tab=meetings&recording=r1",
    ],
    [
      "recording as entity",
      note("recording_deleted", { entity_type: "recording", entity_id: "r2" }),
      "/projects/detail?id=p7&tab=meetings&recording=r2",
    ],
    [
      "meeting started without id",
      note("project_meeting_started"),
      "/projects/detail?id=p7&tab=meetings",
    ],
    [
      "document entity",
      note("project_document_deleted", { entity_type: "document", entity_id: "d1" }),
      "/projects/detail?id=p7&tab=documents",
    ],
    ["design entity", note("x", { entity_type: "design" }), "/projects/detail?id=p7&tab=studio"],
    [
      "project entity, member type",
      note("project_member_updated", { entity_type: "project" }),
      "/projects/detail?id=p7&tab=members",
    ],
    [
      "project entity, other type",
      note("project_notification_settings_updated", { entity_type: "project" }),
      "/projects/detail?id=p7&tab=settings",
    ],
    [
      "member added by type",
      note("project_member_added_team"),
      "/projects/detail?id=p7&tab=members",
    ],
    ["summary by type", note("project_summary_created"), "/projects/detail?id=p7&tab=summary"],
    [
      "contribution by type",
      note("project_contribution_rejected"),
      "/projects/detail?id=p7&tab=contributions",
    ],
    ["anything else", note("project_meeting_reminder"), "/projects/detail?id=p7&tab=meetings"],
  ])("%s", (_name, notification, href) => {
    expect(notificationHref(notification)).toBe(href);
  });
});
