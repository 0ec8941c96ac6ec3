"use client";

// The signed-in user's own profile: information, password and account deletion as tabs chosen by
// the query "tab", with "from" as the way back.
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { useEffect, type ReactNode } from "react";
import { getMe } from "@/api/auth";
import { useTexts } from "@/i18n/LanguageProvider";
import { useShellConfig } from "@/shell/page/AppShellProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { DeleteAccountTab } from "./DeleteAccountTab";
import { PasswordTab } from "./PasswordTab";
import { ProfileInfoTab } from "./ProfileInfoTab";
import { backPathOf, profileTabHref, profileTabOf, profileTabs } from "./profileRules";
import { accountTexts } from "./texts";

/** The own profile page; `from` overrides the query's (the member page passes its own). */
export function ProfileView({ from }: { from?: string | null }) {
  const params = useSearchParams();
  const tab = profileTabOf(params.get("tab"));
  const back = backPathOf(from === undefined ? params.get("from") : from);
  const texts = useTexts(accountTexts);
  const { user, updateUser } = useAuth({ requireAuth: true });
  const userId = user?.id ?? null;
  const titles = {
    info: texts.profileTitle,
    password: texts.passwordTitle,
    delete: texts.deleteTitle,
  };

  useShellConfig({
    title: titles[tab],
    backHref: back ?? "",
    navItems: [
      { label: texts.navInformation, href: profileTabHref("info", back), icon: "profile" },
      { label: texts.navChangePassword, href: profileTabHref("password", back), icon: "settings" },
    ],
  });

  // The stored record may be older than the account (a change made on another device).
  useEffect(() => {
    if (userId === null) return;
    let current = true;
    getMe().then(
      (record) => {
        if (current && record?.id === userId) updateUser(record);
      },
      () => {},
    );
    return () => {
      current = false;
    };
  }, [userId, updateUser]);

  if (!user) return null;
  const panels: Record<(typeof profileTabs)[number], ReactNode> = {
    info: <ProfileInfoTab user={user} />,
    password: <PasswordTab />,
    delete: <DeleteAccountTab email={user.email} />,
  };
  return (
    <div className="mx-auto flex max-w-2xl flex-col gap-5 p-4 lg:p-6">
      <nav aria-label={texts.profileTitle} className="flex gap-1 border-b border-border">
        {profileTabs.map((name) => (
          <Link
            key={name}
            href={profileTabHref(name, back)}
            aria-current={name === tab ? "page" : undefined}
            className={`-mb-px border-b-2 px-3 py-2 text-body font-medium ${
              name === tab
                ? "border-brand-600 text-brand-700 dark:text-brand-300"
                : "border-transparent text-muted hover:text-text"
            }`}
          >
            {texts.tabs[name]}
          </Link>
        ))}
      </nav>
      {panels[tab]}
    </div>
  );
}
