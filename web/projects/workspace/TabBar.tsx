"use client";

// The row of the workspace's tabs; each tab is a link, so the address always names it.
import Link from "next/link";
import { projectHref } from "@/lib/routes";
import { focusRing } from "@/ui/Button";
import type { WorkspaceTab } from "./tabs";
import type { WorkspaceTexts } from "./texts";

/** Properties of the tab bar. */
export type TabBarProps = {
  projectId: string;
  tabs: readonly WorkspaceTab[];
  active: WorkspaceTab;
  texts: WorkspaceTexts;
};

/** The tabs of one project, the active one marked. */
export function TabBar({ projectId, tabs, active, texts }: TabBarProps) {
  return (
    <nav aria-label={texts.tabBar} className="border-b border-border">
      <ul className="flex gap-1 overflow-x-auto">
        {tabs.map((tab) => (
          <li key={tab}>
            <Link
              href={projectHref(projectId, { tab })}
              aria-current={tab === active ? "page" : undefined}
              className={`inline-block border-b-2 px-4 py-2 font-medium ${focusRing} ${
                tab === active
                  ? "border-brand-600 text-brand-700 dark:text-brand-300"
                  : "border-transparent text-muted hover:text-text"
              }`}
            >
              {texts.tabs[tab]}
            </Link>
          </li>
        ))}
      </ul>
    </nav>
  );
}
