"use client";

// The providers every page is mounted in, chosen by the page's path.
import { usePathname } from "next/navigation";
import type { ReactNode } from "react";
import { AuthProvider } from "@/shell/session/AuthProvider";
import { ActiveMeetingProvider } from "@/meetings/workspace/ActiveMeetingProvider";
import { AppShell } from "@/shell/frame/AppShell";
import { AppShellProvider } from "@/shell/page/AppShellProvider";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { NetworkStatusProvider } from "./NetworkStatusProvider";
import { providerTreeFor } from "@/shell/frame/shellVisibility";
import { StartupHousekeeping } from "./StartupHousekeeping";

/** The sibling product's pages run bare, the download page with the language only, the rest in full. */
export function ProviderTree({ children }: { children: ReactNode }) {
  const kind = providerTreeFor(usePathname());
  if (kind === "bare") return <>{children}</>;
  if (kind === "language-only") return <LanguageProvider>{children}</LanguageProvider>;
  return (
    <LanguageProvider>
      <NetworkStatusProvider>
        <StartupHousekeeping />
        <AuthProvider>
          <AppShellProvider>
            <ActiveMeetingProvider>
              <AppShell>{children}</AppShell>
            </ActiveMeetingProvider>
          </AppShellProvider>
        </AuthProvider>
      </NetworkStatusProvider>
    </LanguageProvider>
  );
}
