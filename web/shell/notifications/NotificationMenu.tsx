"use client";

import { Bell, Check } from "lucide-react";
import { resolveAvatarUrl } from "@/api/media";
import { localeOf, type LanguageCode } from "@/i18n/languages";
import { parseBackendDate, relativeAge } from "@/lib/dates";
import { groupNotifications } from "./notificationDates";
import { eventText } from "@/i18n/eventTexts";
import type { AppNotification } from "@/api/notifications";
import type { NotificationMenuTexts } from "./texts";

/** The place and look of the open notification menu. */
export const notificationMenuClass =
  "absolute top-full right-0 z-50 mt-2 flex max-h-[70vh] w-[22rem] flex-col overflow-hidden rounded-card border border-border bg-surface text-text shadow-xl";

/** Properties of the open notification menu. */
export type NotificationMenuProps = {
  items: readonly AppNotification[];
  unreadCount: number;
  loading: boolean;
  language: LanguageCode;
  texts: NotificationMenuTexts;
  onMarkAllRead(): void;
  onOpenItem(item: AppNotification): void;
};

/** What the menu under the bell holds: header, day groups of items, and the loading or empty line. */
export function NotificationMenu(props: NotificationMenuProps) {
  const { items, unreadCount, loading, language, texts } = props;
  const now = new Date();
  const groups = groupNotifications(items, now, language);
  return (
    <>
      <div className="flex items-center justify-between gap-2 border-b border-border px-4 py-3">
        <span className="font-semibold">{texts.notifications}</span>
        {unreadCount > 0 && (
          <span className="flex items-center gap-2 text-caption text-muted">
            {texts.unread(unreadCount)}
            <button
              type="button"
              role="menuitem"
              onClick={props.onMarkAllRead}
              className="rounded-control px-2 py-1 font-medium text-brand-600 hover:bg-brand-50 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500 dark:text-brand-300 dark:hover:bg-brand-900"
            >
              {texts.markRead}
            </button>
          </span>
        )}
      </div>
      <div className="overflow-y-auto">
        {groups.map((group, index) => (
          <section key={`${group.label}-${index}`} aria-label={group.label}>
            <h3 className="bg-surface-muted px-4 py-1 text-caption font-semibold text-muted">
              {group.label}
            </h3>
            <ul>
              {group.items.map((item) => (
                <li key={item.id}>
                  <NotificationItem
                    item={item}
                    now={now}
                    language={language}
                    texts={texts}
                    onOpen={props.onOpenItem}
                  />
                </li>
              ))}
            </ul>
          </section>
        ))}
        {loading ? (
          <p className="px-4 py-3 text-center text-caption text-muted">{texts.loading}</p>
        ) : (
          items.length === 0 && <p className="px-4 py-6 text-center text-muted">{texts.empty}</p>
        )}
      </div>
    </>
  );
}

type ItemProps = {
  item: AppNotification;
  now: Date;
  language: LanguageCode;
  texts: NotificationMenuTexts;
  onOpen(item: AppNotification): void;
};

function NotificationItem({ item, now, language, texts, onOpen }: ItemProps) {
  const { title, body } = eventText(item, language);
  const created = parseBackendDate(item.created_at);
  return (
    <button
      type="button"
      role="menuitem"
      onClick={() => onOpen(item)}
      className={`flex w-full items-start gap-3 px-4 py-3 text-left hover:bg-surface-muted focus-visible:bg-surface-muted focus-visible:outline-none ${item.read ? "" : "bg-brand-50/70 dark:bg-brand-900/40"}`}
    >
      <ActorPicture item={item} />
      <span className="min-w-0 flex-1">
        <span className={`block font-semibold ${item.read ? "text-muted" : ""}`}>{title}</span>
        {body && <span className="line-clamp-2 block text-caption text-muted">{body}</span>}
        {created && (
          <span className="block text-caption text-muted">
            {relativeAge(created, now, localeOf(language))}
          </span>
        )}
      </span>
      {item.read ? (
        <Check aria-label={texts.read} className="mt-1 size-4 shrink-0 text-success" />
      ) : (
        <span
          aria-label={texts.unreadItem}
          role="img"
          className="mt-2 size-2 shrink-0 rounded-full bg-brand-500"
        />
      )}
    </button>
  );
}

/** The actor's picture, else the actor's initial; a bell when there is no actor. */
function ActorPicture({ item }: { item: AppNotification }) {
  const name = (item.actor_name ?? "").trim();
  const avatar = resolveAvatarUrl(item.actor_avatar_url);
  const frame = "flex size-8 shrink-0 items-center justify-center rounded-full";
  if (name && avatar) {
    return <img src={avatar} alt="" className="size-8 shrink-0 rounded-full object-cover" />;
  }
  if (name) {
    return (
      <span
        aria-hidden="true"
        className={`${frame} bg-brand-100 font-semibold text-brand-700 dark:bg-brand-900 dark:text-brand-200`}
      >
        {name[0]!.toUpperCase()}
      </span>
    );
  }
  return (
    <span className={`${frame} bg-surface-muted text-muted`}>
      <Bell aria-hidden="true" className="size-4" />
    </span>
  );
}
