// The project record the workspace works on, read from the server's reply with every optional
// field given its meaning when it is missing.
import type {
  MemberChange,
  ProjectPartner,
  ProjectRecordMember,
  ProjectRecordWire,
} from "@/api/projects";

/** A role in a project; "" for a caller who is not a member. */
export type ProjectRole = "owner" | "admin" | "member" | "";

/** The notification keys, in the order the settings list them. */
export const notificationKeys = [
  "member",
  "document",
  "meeting",
  "summary",
  "design",
  "schedule",
  "settings",
  "contribution",
  "project_delete",
] as const;

/** One notification key. */
export type NotificationKey = (typeof notificationKeys)[number];

/** A member of the project. */
export type Member = {
  userId: string;
  role: Exclude<ProjectRole, "">;
  skills: string[];
  name: string;
  email: string;
  avatarUrl: string | null;
};

/** The default speech context of the project's new meetings. */
export type MeetingContext = { topic: string | null; domain: string | null; note: string | null };

/** The project as the workspace uses it. */
export type ProjectRecord = {
  id: string;
  name: string;
  description: string;
  category: string;
  status: string;
  deadlineAt: string | null;
  ownerId: string;
  members: Member[];
  role: ProjectRole;
  /** The server's word on managing members, or null when it said nothing. */
  canManageMembers: boolean | null;
  parentId: string | null;
  parentAccessible: boolean;
  partners: ProjectPartner[];
  notifications: Record<NotificationKey, boolean>;
  meetingContext: MeetingContext;
};

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function textOrNull(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

function roleOf(value: unknown): ProjectRole {
  return value === "owner" || value === "admin" || value === "member" ? value : "";
}

function memberOf(wire: ProjectRecordMember, ownerId: string): Member {
  const role = roleOf(wire.role);
  return {
    userId: String(wire.user_id),
    // The owner is the owner whatever the list says; an unknown role gives the least access.
    role: String(wire.user_id) === ownerId ? "owner" : role === "" ? "member" : role,
    skills: Array.isArray(wire.skill_tags)
      ? wire.skill_tags.filter((tag): tag is string => typeof tag === "string")
      : [],
    name: text(wire.name),
    email: text(wire.email),
    avatarUrl: textOrNull(wire.avatar_url),
  };
}

function notificationsOf(
  config: ProjectRecordWire["notify_config"],
): ProjectRecord["notifications"] {
  const values = Object.fromEntries(notificationKeys.map((key) => [key, true])) as Record<
    NotificationKey,
    boolean
  >;
  for (const entry of Array.isArray(config) ? config : []) {
    if ((notificationKeys as readonly string[]).includes(entry?.key) && entry.value === false) {
      values[entry.key as NotificationKey] = false;
    }
  }
  return values;
}

/** The record of a project reply. */
export function readProjectRecord(wire: ProjectRecordWire): ProjectRecord {
  const ownerId = text(wire.owner_id);
  const context = wire.meeting_context ?? {};
  return {
    id: String(wire.id),
    name: text(wire.name),
    description: text(wire.description),
    category: text(wire.workspace_category),
    status: text(wire.status),
    deadlineAt: textOrNull(wire.deadline_at),
    ownerId,
    members: (Array.isArray(wire.members) ? wire.members : []).map((m) => memberOf(m, ownerId)),
    role: roleOf(wire.current_user_role),
    canManageMembers:
      typeof wire.current_user_can_manage_members === "boolean"
        ? wire.current_user_can_manage_members
        : null,
    parentId: textOrNull(wire.parent_project_id),
    parentAccessible: wire.parent_project_accessible === true,
    partners: Array.isArray(wire.client_contacts) ? wire.client_contacts : [],
    notifications: notificationsOf(wire.notify_config),
    meetingContext: {
      topic: textOrNull(context.topic),
      domain: textOrNull(context.domain),
      note: textOrNull(context.note),
    },
  };
}

/** The member list as a members change sends it, owner first as the server keeps it. */
export function memberChanges(members: readonly Member[]): MemberChange[] {
  const ordered = [...members].sort(
    (a, b) => Number(b.role === "owner") - Number(a.role === "owner"),
  );
  return ordered.map((m) => ({ user_id: m.userId, role: m.role, skill_tags: [...m.skills] }));
}

/** Whether the project is a sub-project of another one. */
export function isSubproject(record: ProjectRecord): boolean {
  return record.parentId !== null;
}
