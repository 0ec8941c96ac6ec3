"use client";

import { Download } from "lucide-react";
import { buildSettings } from "@/lib/config";
import { useTexts } from "@/i18n/LanguageProvider";
import { downloadTexts } from "./downloadTexts";
import { Button, buttonClass } from "@/ui/Button";

/** Properties of the download page; the addresses default to the build settings. */
export type DownloadViewProps = {
  windowsUrl?: string;
  macosUrl?: string;
};

/** "/download": one card per platform; a platform without an address has a disabled button. */
export function DownloadView({
  windowsUrl = buildSettings.downloadWindowsUrl,
  macosUrl = buildSettings.downloadMacosUrl,
}: DownloadViewProps) {
  const texts = useTexts(downloadTexts);
  const platforms = [
    { name: texts.windows, icon: "/download/windows.png", url: windowsUrl },
    { name: texts.macos, icon: "/download/macos.png", url: macosUrl },
  ];
  return (
    <main className="flex min-h-dvh flex-col items-center justify-center gap-8 px-5 py-10 text-center">
      <img src="/tavrel-logo.png" alt="Tavrel" width={96} height={96} className="rounded-card" />
      <div className="flex max-w-xl flex-col gap-2">
        <h1 className="font-display text-headline font-bold">{texts.title}</h1>
        <p className="text-lead text-muted">{texts.lead}</p>
      </div>
      <ul className="grid w-full max-w-xl grid-cols-1 gap-4 sm:grid-cols-2">
        {platforms.map((platform) => (
          <li
            key={platform.name}
            className="flex flex-col items-center gap-4 rounded-card border border-border bg-surface p-6 shadow-sm"
          >
            <img src={platform.icon} alt="" width={64} height={64} />
            <h2 className="font-display text-title font-semibold">{platform.name}</h2>
            {platform.url ? (
              <a href={platform.url} className={buttonClass("primary", "regular", "w-full")}>
                <Download aria-hidden="true" className="size-4" />
                {texts.download}
              </a>
            ) : (
              <Button disabled className="w-full">
                {texts.unavailable}
              </Button>
            )}
          </li>
        ))}
      </ul>
    </main>
  );
}
