// Backend calls of the notification menu and the notification record as the backend sends it
// (only the fields the menu reads are typed).
import type { EventData, EventRecord } from "@/i18n/eventTexts";
import { rest } from "./rest";

/** One notification of the signed-in user. */
export type AppNotification = EventRecord & {
  id: string;
  type: string;
  key?: string | null;
  title?: string | null;
  body?: string | null;
  read: boolean;
  created_at: string;
  actor_name?: string | null;
  actor_avatar_url?: string | null;
  project_id?: string | null;
  project_name?: string | null;
  entity_type?: string | null;
  entity_id?: string | null;
  issue_id?: string | null;
  task_id?: string | null;
  recording_id?: string | null;
  data?: EventData | null;
};

/** The list reply of the notification calls. */
export type NotificationPage = {
  items: AppNotification[];
  unread_count: number;
};

function page(body: unknown): NotificationPage {
  const record = (body ?? {}) as { items?: unknown; unread_count?: unknown };
  return {
    items: Array.isArray(record.items) ? record.items : [],
    unread_count: typeof record.unread_count === "number" ? record.unread_count : 0,
  };
}

/** The latest notifications (twenty) and the unread count. */
export async function fetchNotifications(): Promise<NotificationPage> {
  const reply = await rest.get("/api/v1/notifications", { params: { limit: 20 } });
  return page(reply.data);
}

/** The number of unread notifications. */
export async function fetchUnreadCount(): Promise<number> {
  const reply = await rest.get("/api/v1/notifications/unread-count");
  const count = (reply.data as { unread_count?: unknown } | null)?.unread_count;
  if (typeof count !== "number") throw new Error("unread_count missing from the reply");
  return count;
}

/** Marks the given notifications read, or all of them when no ids are given. */
export async function markNotificationsRead(ids?: string[]): Promise<NotificationPage> {
  const body = ids && ids.length > 0 ? { notification_ids: ids } : {};
  const reply = await rest.patch("/api/v1/notifications/read", body);
  return page(reply.data);
}
