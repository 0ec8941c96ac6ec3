"use client";

// One release-note item: icon, title, description, the optional how-to and link.
import { Languages, Monitor, Smartphone, Sparkles } from "lucide-react";
import Link from "next/link";
import type { LanguageCode } from "@/i18n";
import type { ReleaseItem } from "./releases";

const icons = { desktop: Monitor, languages: Languages, smartphone: Smartphone } as const;

/** An item as a row (lists) or a card (featured items). */
export function ReleaseItemView({
  item,
  language,
  card = false,
  onAction,
}: {
  item: ReleaseItem;
  language: LanguageCode;
  card?: boolean;
  /** Called when the item's link is followed (the dialog closes then). */
  onAction?: () => void;
}) {
  const Icon = item.icon ? icons[item.icon] : Sparkles;
  const text = item.text[language];
  return (
    <li
      className={
        card
          ? "flex gap-3 rounded-card border border-brand-100 bg-brand-50/60 p-4 dark:border-brand-900 dark:bg-brand-900/20"
          : "flex gap-3 py-2"
      }
    >
      <Icon size={18} aria-hidden className="mt-0.5 shrink-0 text-brand-600 dark:text-brand-300" />
      <div className="min-w-0">
        <p className="font-medium">{text.title}</p>
        <p className="text-body text-muted">{text.description}</p>
        {item.guide ? <p className="mt-1 text-caption text-muted">{item.guide[language]}</p> : null}
        {item.action ? (
          <Link
            href={item.action.href}
            onClick={onAction}
            className="mt-2 inline-block text-body font-medium text-brand-600 hover:underline dark:text-brand-300"
          >
            {item.action.label[language]}
          </Link>
        ) : null}
      </div>
    </li>
  );
}
