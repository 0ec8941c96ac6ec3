// Backend calls of the notification menu.
import type { NotificationPage } from "@/shell/notifications/notificationTypes";
import { apiClient } from "./client";

function page(body: unknown): NotificationPage {
  const record = (body ?? {}) as { items?: unknown; unread_count?: unknown };
  return {
    items: Array.isArray(record.items) ? record.items : [],
    unread_count: typeof record.unread_count === "number" ? record.unread_count : 0,
  };
}

/** The latest notifications (twenty) and the unread count. */
export async function fetchNotifications(): Promise<NotificationPage> {
  const reply = await apiClient.get("/api/v1/notifications", { params: { limit: 20 } });
  return page(reply.data);
}

/** The number of unread notifications. */
export async function fetchUnreadCount(): Promise<number> {
  const reply = await apiClient.get("/api/v1/notifications/unread-count");
  const count = (reply.data as { unread_count?: unknown } | null)?.unread_count;
  if (typeof count !== "number") throw new Error("unread_count missing from the reply");
  return count;
}

/** Marks the given notifications read, or all of them when no ids are given. */
export async function markNotificationsRead(ids?: string[]): Promise<NotificationPage> {
  const body = ids && ids.length > 0 ? { notification_ids: ids } : {};
  const reply = await apiClient.patch("/api/v1/notifications/read", body);
  return page(reply.data);
}
