"use client";

import { Bell } from "lucide-react";
import { useRouter } from "next/navigation";
import { useCallback, useEffect, useRef, useState } from "react";
import { fetchNotifications, markNotificationsRead } from "@/api/notifications";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { useAuthContext } from "@/shell/session/AuthProvider";
import { Menu } from "@/ui/Menu";
import { NotificationMenu, notificationMenuClass } from "./NotificationMenu";
import { badgeText } from "./notificationDates";
import { notificationHref } from "./notificationLink";
import type { AppNotification, NotificationPage } from "@/api/notifications";
import { notificationMenuTexts } from "./texts";
import { useUnreadCount } from "./useUnreadCount";

/** Properties of the notification bell; the menu is controlled when `open` is given. */
export type NotificationBellProps = {
  /** Whether the menu is open (the shell closes it when another menu opens). */
  open?: boolean;
  /** Called with the wanted open state when the bell is pressed or the menu closes itself. */
  onOpenChange?: (open: boolean) => void;
};

/** The header's bell with the unread badge and the menu of the latest notifications. */
export function NotificationBell({ open: openProp, onOpenChange }: NotificationBellProps) {
  const texts = useTexts(notificationMenuTexts);
  const { language } = useLanguage();
  const { user } = useAuthContext();
  const router = useRouter();
  const [count, setCount] = useUnreadCount(user?.id ?? null);
  const [ownOpen, setOwnOpen] = useState(false);
  const open = openProp ?? ownOpen;
  const [items, setItems] = useState<AppNotification[]>([]);
  const [loading, setLoading] = useState(false);
  const fetchSeq = useRef(0);

  const setOpen = useCallback(
    (next: boolean) => {
      if (openProp === undefined) setOwnOpen(next);
      onOpenChange?.(next);
    },
    [openProp, onOpenChange],
  );

  const showPage = useCallback(
    (page: NotificationPage) => {
      setItems(page.items);
      setCount(page.unread_count);
    },
    [setCount],
  );

  const loadList = useCallback(() => {
    const seq = ++fetchSeq.current;
    setLoading(true);
    fetchNotifications()
      .then(
        (page) => seq === fetchSeq.current && showPage(page),
        () => seq === fetchSeq.current && showPage({ items: [], unread_count: 0 }),
      )
      .finally(() => seq === fetchSeq.current && setLoading(false));
  }, [showPage]);

  // Every opening fetches the list afresh.
  useEffect(() => {
    if (open) loadList();
  }, [open, loadList]);

  const markAllRead = useCallback(() => {
    markNotificationsRead().then(showPage, loadList);
  }, [showPage, loadList]);

  const openItem = useCallback(
    (item: AppNotification) => {
      setOpen(false);
      if (!item.read) {
        markNotificationsRead([item.id]).then(showPage, () => undefined);
      }
      const href = notificationHref(item);
      if (href) router.push(href);
    },
    [setOpen, showPage, router],
  );

  const badge = badgeText(count);
  return (
    <div className="no-drag">
      <Menu
        label={texts.notifications}
        open={open}
        onOpenChange={setOpen}
        buttonClassName="relative inline-flex size-9 items-center justify-center rounded-control text-muted hover:bg-surface-muted hover:text-text focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500"
        button={
          <>
            <Bell aria-hidden="true" className="size-5" />
            {badge && (
              <span
                data-testid="notification-badge"
                className="absolute -top-0.5 -right-0.5 min-w-4.5 rounded-full bg-danger px-1 text-center text-[10px] leading-4.5 font-semibold text-white"
              >
                {badge}
              </span>
            )}
          </>
        }
        className={notificationMenuClass}
      >
        <NotificationMenu
          items={items}
          unreadCount={count}
          loading={loading}
          language={language}
          texts={texts}
          onMarkAllRead={markAllRead}
          onOpenItem={openItem}
        />
      </Menu>
    </div>
  );
}
