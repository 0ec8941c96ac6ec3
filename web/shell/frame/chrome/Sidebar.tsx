"use client";

// The navigation sidebar of wide windows and the tab row of narrow ones.
import { LogOut } from "lucide-react";
import Link from "next/link";
import { useEffect, useRef } from "react";
import { useTexts } from "@/i18n/LanguageProvider";
import { bottomNavItems, isNavItemActive, type NavItem } from "@/shell/page/navigation";
import { navTexts } from "@/shell/page/navTexts";
import { shellTexts } from "../texts";
import { NavIcon } from "./NavIcon";

/** Where the page is, for the active-item rules. */
export type NavLocation = { path: string; query: string };

function itemClass(active: boolean): string {
  return `flex items-center gap-3 rounded-control px-3 py-2 text-body focus-visible:outline-2 focus-visible:outline-brand-500 ${
    active
      ? "bg-brand-50 font-semibold text-brand-700 dark:bg-brand-900/40 dark:text-brand-200"
      : "text-muted hover:bg-surface-muted hover:text-text"
  }`;
}

/** Props of `Sidebar`. */
export type SidebarProps = {
  items: readonly NavItem[];
  showBottomItems: boolean;
  location: NavLocation;
  onSignOut(): void;
};

/** The sidebar; the active item is kept in view whenever the items or the address change. */
export function Sidebar({ items, showBottomItems, location, onSignOut }: SidebarProps) {
  const texts = useTexts(shellTexts);
  const navLabels = useTexts(navTexts);
  const list = useRef<HTMLElement>(null);
  const itemsKey = items.map((item) => item.href).join("|");

  useEffect(() => {
    list.current?.querySelector('[aria-current="page"]')?.scrollIntoView?.({ block: "nearest" });
  }, [itemsKey, location.path, location.query]);

  const link = (item: NavItem) => {
    const active = isNavItemActive(item, location.path, location.query);
    return (
      <Link
        key={item.href}
        href={item.href}
        aria-current={active ? "page" : undefined}
        className={itemClass(active)}
      >
        <NavIcon name={item.icon} />
        <span className="truncate">{item.label}</span>
      </Link>
    );
  };

  return (
    <nav
      ref={list}
      aria-label={texts.navigation}
      className="hidden w-60 shrink-0 flex-col gap-1 overflow-y-auto border-r border-border bg-surface p-3 md:flex"
    >
      {items.map(link)}
      {showBottomItems ? (
        <div className="mt-auto flex flex-col gap-1 border-t border-border pt-3">
          {bottomNavItems(navLabels).map(link)}
          <button type="button" onClick={onSignOut} className={`${itemClass(false)} text-left`}>
            <LogOut size={18} aria-hidden className="shrink-0" />
            {texts.signOut}
          </button>
        </div>
      ) : null}
    </nav>
  );
}

/** The same items as a scrolling row of tabs on narrow windows. */
export function NavTabRow({
  items,
  location,
}: {
  items: readonly NavItem[];
  location: NavLocation;
}) {
  const texts = useTexts(shellTexts);
  return (
    <nav
      aria-label={texts.navigation}
      className="flex gap-1 overflow-x-auto border-b border-border bg-surface px-2 py-1.5 md:hidden"
    >
      {items.map((item) => {
        const active = isNavItemActive(item, location.path, location.query);
        return (
          <Link
            key={item.href}
            href={item.href}
            aria-current={active ? "page" : undefined}
            className={`${itemClass(active)} shrink-0`}
          >
            <NavIcon name={item.icon} size={16} />
            {item.label}
          </Link>
        );
      })}
    </nav>
  );
}
