"use client";

// The unread count behind the bell: fetched at once, whenever the signed-in user changes, every
// 30 seconds and when a notification is announced; a failed fetch keeps the old count.
import { useEffect, useState } from "react";
import { fetchUnreadCount } from "@/api/notifications";

/** Timings and names of the unread count. */
export const unreadCountDefaults = {
  pollMs: 30_000,
  receivedEvent: "tavrel:notification-received",
} as const;

/** The unread count of `userId` (none: 0) and a setter for replies that carry a new count. */
export function useUnreadCount(userId: string | null): [number, (count: number) => void] {
  const [count, setCount] = useState(0);

  useEffect(() => {
    if (!userId) return;
    let current = true;
    const refresh = () =>
      fetchUnreadCount().then(
        (fresh) => current && setCount(fresh),
        () => undefined,
      );
    void refresh();
    const timer = window.setInterval(refresh, unreadCountDefaults.pollMs);
    window.addEventListener(unreadCountDefaults.receivedEvent, refresh);
    return () => {
      current = false;
      window.clearInterval(timer);
      window.removeEventListener(unreadCountDefaults.receivedEvent, refresh);
    };
  }, [userId]);

  return [count, setCount];
}
