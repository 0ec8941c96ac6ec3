"use client";

import Link from "next/link";
import { useLanguage } from "@/i18n/LanguageProvider";
import type { ProjectTexts } from "./texts";

/** The dashboard's footer: year, maker and the about, privacy and release-note links. */
export function DashboardFooter({ texts }: { texts: ProjectTexts }) {
  const { language } = useLanguage();
  const privacy = `/privacy?${new URLSearchParams({ l: language, returnTo: "/dashboard" })}`;
  const link = "hover:text-text hover:underline";
  return (
    <footer className="mt-6 flex flex-wrap items-center justify-between gap-3 border-t border-border pt-4 text-caption text-muted">
      <span>
        © {new Date().getFullYear()} {texts.footerMaker}
      </span>
      <nav className="flex gap-4">
        <Link href="/faq" className={link}>
          {texts.about}
        </Link>
        <Link href={privacy} className={link}>
          {texts.privacyPolicy}
        </Link>
        <Link href="/release-notes" className={link}>
          {texts.releaseNotes}
        </Link>
      </nav>
    </footer>
  );
}
