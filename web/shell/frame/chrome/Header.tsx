"use client";

// The page header of the full shell. In the desktop window it is also the title bar: the
// window's drag region, with the update button and the window buttons.
import { ArrowLeft } from "lucide-react";
import Link from "next/link";
import { useEffect, useState } from "react";
import type { User } from "@/api/types";
import { isDesktopApp } from "@/lib/config";
import { NotificationBell } from "@/shell/notifications/NotificationBell";
import { UpdateButton } from "@/updates/UpdateButton";
import { useTexts } from "@/i18n/LanguageProvider";
import type { ShellConfig } from "@/shell/page/shellConfig";
import { shellTexts } from "../texts";
import { Brand } from "./Brand";
import type { NavLocation } from "./Sidebar";
import { UserMenu } from "./UserMenu";
import { WindowButtons } from "./WindowButtons";

type OpenMenu = "user" | "notifications" | null;

/** Props of `Header`. */
export type HeaderProps = {
  config: ShellConfig;
  user: User;
  /** The desktop's operating system, once known. */
  os: string | null;
  /** Whether a meeting is running, for the update button. */
  inMeeting: boolean;
  location: NavLocation;
  onOpenStyle(): void;
  onOpenQr(): void;
  onSignOut(): void;
};

/** The header with back arrow, title, notification bell and user menu. */
export function Header({
  config,
  user,
  os,
  inMeeting,
  location,
  onOpenStyle,
  onOpenQr,
  onSignOut,
}: HeaderProps) {
  const texts = useTexts(shellTexts);
  const [openMenu, setOpenMenu] = useState<OpenMenu>(null);

  // A change of address closes the menus.
  useEffect(() => setOpenMenu(null), [location.path, location.query]);

  // One menu is open at a time; a menu closing itself leaves another that has just opened.
  const toggle = (menu: Exclude<OpenMenu, null>) => (open: boolean) =>
    setOpenMenu((current) => (open ? menu : current === menu ? null : current));
  const inset = isDesktopApp && os === "darwin" ? "pl-20" : "pl-4";

  return (
    <header
      className={`sticky top-0 z-30 flex h-titlebar shrink-0 items-center gap-3 border-b border-border bg-surface pr-2 ${inset} ${
        isDesktopApp ? "desktop-drag" : ""
      }`}
    >
      <Brand name={texts.productName} href="/dashboard" />
      <span aria-hidden className="h-6 w-px shrink-0 bg-border" />
      {config.backHref ? (
        <Link
          href={config.backHref}
          aria-label={texts.back}
          className="no-drag rounded-control p-1.5 text-muted hover:bg-surface-muted hover:text-text focus-visible:outline-2 focus-visible:outline-brand-500"
        >
          <ArrowLeft size={18} aria-hidden />
        </Link>
      ) : null}
      <div className="min-w-0 flex-1">
        <h1 className="truncate text-lead font-semibold">{config.title || texts.productName}</h1>
        {config.subtitle ? (
          <p className="truncate text-caption text-muted">{config.subtitle}</p>
        ) : null}
      </div>
      <div className="flex items-center gap-1">
        <NotificationBell
          open={openMenu === "notifications"}
          onOpenChange={toggle("notifications")}
        />
        <UserMenu
          user={user}
          open={openMenu === "user"}
          onOpenChange={toggle("user")}
          onOpenStyle={onOpenStyle}
          onOpenQr={onOpenQr}
          onSignOut={onSignOut}
        />
      </div>
      {isDesktopApp ? (
        <div className="flex items-center gap-1">
          <UpdateButton inMeeting={inMeeting} />
          <WindowButtons os={os} />
        </div>
      ) : null}
    </header>
  );
}
