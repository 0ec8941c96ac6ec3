"use client";

// The not-found page. It sits inside the shell like any page, so a signed-in user keeps the
// header and the navigation, and it offers two ways out: back, or to the dashboard.
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useTexts } from "@/i18n/LanguageProvider";
import { useShellConfig } from "@/shell/page/AppShellProvider";
import { useMainNavItems } from "@/shell/page/useMainNavItems";
import { buttonClass } from "@/ui/Button";
import { notFoundTexts } from "./notFoundTexts";

/** "404" beside one line, with "Go back" and "Dashboard" under them. */
export function NotFoundView() {
  const texts = useTexts(notFoundTexts);
  const router = useRouter();
  useShellConfig({ navItems: useMainNavItems() });
  return (
    <main className="flex min-h-full flex-col items-center justify-center gap-6 p-6">
      <div className="flex items-center">
        <h1 className="mr-5 border-r border-border pr-6 text-2xl leading-[49px] font-medium">
          404
        </h1>
        <h2 className="text-sm leading-[49px] font-normal">{texts.line}</h2>
      </div>
      <div className="flex gap-3">
        <button type="button" className={buttonClass("secondary")} onClick={() => router.back()}>
          {texts.goBack}
        </button>
        <Link href="/dashboard" className={buttonClass("primary")}>
          {texts.dashboard}
        </Link>
      </div>
    </main>
  );
}
