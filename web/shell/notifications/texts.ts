// Texts of the notification bell and menu.
import type { TextTable } from "@/i18n";

/** The menu's own texts in one language. */
export type NotificationMenuTexts = {
  notifications: string;
  unread(count: number): string;
  markRead: string;
  loading: string;
  empty: string;
  read: string;
  unreadItem: string;
};

/** The menu's texts by language. */
export const notificationMenuTexts: TextTable<NotificationMenuTexts> = {
  en: {
    notifications: "Notifications",
    unread: (count) => `${count} unread`,
    markRead: "Mark read",
    loading: "Loading...",
    empty: "No notifications yet",
    read: "Read",
    unreadItem: "Unread",
  },
  ja: {
    notifications: "通知",
    unread: (count) => `${count} 件未読`,
    markRead: "既読にする",
    loading: "読み込み中...",
    empty: "まだ通知はありません",
    read: "既読",
    unreadItem: "未読",
  },
  vi: {
    notifications: "Thông báo",
    unread: (count) => `${count} chưa đọc`,
    markRead: "Đánh dấu đã đọc",
    loading: "Đang tải...",
    empty: "Chưa có thông báo nào",
    read: "Đã đọc",
    unreadItem: "Chưa đọc",
  },
};
