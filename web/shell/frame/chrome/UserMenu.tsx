"use client";

// The user button and its menu: administration, style, QR sign-in, language, profile, help and
// sign-out.
import {
  ChevronDown,
  HelpCircle,
  LogOut,
  Palette,
  QrCode,
  Shield,
  User as UserIcon,
} from "lucide-react";
import { useState } from "react";
import { resolveAvatarUrl } from "@/api/media";
import type { User } from "@/api/types";
import { isDesktopApp } from "@/lib/config";
import { useTexts } from "@/i18n/LanguageProvider";
import { Menu, MenuItem, MenuLink } from "@/ui/Menu";
import { navTexts } from "@/shell/page/navTexts";
import { shellTexts } from "../texts";
import { LanguagePicker } from "./LanguagePicker";

/** The user's picture, or the first letter of the name when there is none or it fails. */
export function UserAvatar({ user, size = 28 }: { user: User; size?: number }) {
  const address = resolveAvatarUrl(user.avatar_url);
  const [failedAddress, setFailedAddress] = useState<string | null>(null);
  const initial = (user.name?.trim().charAt(0) || "?").toUpperCase();
  if (address !== null && address !== failedAddress) {
    return (
      <img
        src={address}
        alt=""
        width={size}
        height={size}
        onError={() => setFailedAddress(address)}
        className="shrink-0 rounded-full object-cover"
        style={{ width: size, height: size }}
      />
    );
  }
  return (
    <span
      aria-hidden
      className="flex shrink-0 items-center justify-center rounded-full bg-brand-600 text-caption font-semibold text-white"
      style={{ width: size, height: size }}
    >
      {initial}
    </span>
  );
}

const itemClass =
  "no-drag flex w-full items-center gap-2 rounded-control px-3 py-2 text-left text-body hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-brand-500";

/** Props of `UserMenu`. */
export type UserMenuProps = {
  /** The signed-in user. */
  user: User;
  /** Whether the menu is open. */
  open: boolean;
  /** Asks to open or close the menu. */
  onOpenChange(open: boolean): void;
  /** Opens the style dialog. */
  onOpenStyle(): void;
  /** Opens the QR sign-in dialog. */
  onOpenQr(): void;
  /** Signs out. */
  onSignOut(): void;
};

/** The header's user button with its menu. */
export function UserMenu({
  user,
  open,
  onOpenChange,
  onOpenStyle,
  onOpenQr,
  onSignOut,
}: UserMenuProps) {
  const texts = useTexts(shellTexts);
  const navLabels = useTexts(navTexts);
  return (
    <Menu
      label={texts.accountMenu}
      open={open}
      onOpenChange={onOpenChange}
      buttonClassName="no-drag flex items-center gap-2 rounded-control px-2 py-1 hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-brand-500"
      button={
        <>
          <UserAvatar user={user} />
          <span className="hidden min-w-0 text-left sm:block">
            <span className="block max-w-40 truncate text-body font-medium">{user.name}</span>
            {isDesktopApp ? null : (
              <span className="block max-w-40 truncate text-caption text-muted">{user.email}</span>
            )}
          </span>
          <ChevronDown size={14} aria-hidden className="text-muted" />
        </>
      }
      className="no-drag absolute right-0 z-40 mt-2 w-64 rounded-card border border-border bg-surface p-1.5 text-text shadow-lg"
    >
      {user.is_admin === true ? (
        <MenuLink href="/master" className={itemClass}>
          <Shield size={16} aria-hidden /> {texts.master}
        </MenuLink>
      ) : null}
      <MenuItem className={itemClass} onSelect={onOpenStyle}>
        <Palette size={16} aria-hidden /> {texts.style}
      </MenuItem>
      <MenuItem className={itemClass} onSelect={onOpenQr}>
        <QrCode size={16} aria-hidden /> {texts.myQr}
      </MenuItem>
      <div className="my-1 border-t border-border" />
      <LanguagePicker />
      <div className="my-1 border-t border-border" />
      <MenuLink href="/profile" className={itemClass}>
        <UserIcon size={16} aria-hidden /> {navLabels.profile}
      </MenuLink>
      <MenuLink href="/faq" className={itemClass}>
        <HelpCircle size={16} aria-hidden /> {navLabels.help}
      </MenuLink>
      <MenuItem className={`${itemClass} text-danger`} onSelect={onSignOut}>
        <LogOut size={16} aria-hidden /> {texts.signOut}
      </MenuItem>
    </Menu>
  );
}
