"use client";

// The chrome around every page that has the providers: header, sidebar and menus for a signed-in
// user, the separate desktop title bar otherwise, and the dialogs the shell owns.
import dynamic from "next/dynamic";
import { usePathname, useSearchParams } from "next/navigation";
import { Suspense, useEffect, useRef, useState, type ReactNode } from "react";
import { useTexts } from "@/i18n/LanguageProvider";
import { isDesktopApp } from "@/lib/config";
import { isRecordingPath } from "@/lib/routes";
import { useActiveMeeting } from "@/meetings/context/activeMeetingContext";
import { useDisplayStyleSync } from "@/shell/display-style/useDisplayStyleSync";
import { useAppShellContext } from "@/shell/page/AppShellProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { useVisitReport } from "@/shell/visit-report/useVisitReport";
import { useDesktopOs, useReloadKeys, useScrollToTop, useTitleBarAttribute } from "./desktopHooks";
import { isMeetingRunning } from "./reloadKeys";
import { isStandalonePath, showsFullShell } from "./shellVisibility";
import { reloadTexts } from "./reloadTexts";

// The release list is loaded after the page: it is news, and no page's first load should carry it.
const ReleaseNotesDialog = dynamic(
  () =>
    import("@/shell/release-notes/ReleaseNotesDialog").then((module) => module.ReleaseNotesDialog),
  { ssr: false },
);
// The separate title bar is drawn in the documents of the pages that are shown without the full
// shell, which preload it; the signed-in pages load it only when they come to need it.
const DesktopTitleBar = dynamic(() =>
  import("./chrome/DesktopTitleBar").then((module) => module.DesktopTitleBar),
);
// The header and the navigation are drawn for a signed-in user only, which no exported document
// is, so they load with the restored session rather than with the page.
const Header = dynamic(() => import("./chrome/Header").then((module) => module.Header), {
  ssr: false,
});
const Sidebar = dynamic(() => import("./chrome/Sidebar").then((module) => module.Sidebar), {
  ssr: false,
});
const NavTabRow = dynamic(() => import("./chrome/Sidebar").then((module) => module.NavTabRow), {
  ssr: false,
});
// The dialogs load when they open, the update prompt once the page is up.
const DisplayStyleDialog = dynamic(
  () =>
    import("@/shell/display-style/DisplayStyleDialog").then((module) => module.DisplayStyleDialog),
  { ssr: false },
);
const MyQrDialog = dynamic(
  () => import("@/shell/qr-sign-in/MyQrDialog").then((module) => module.MyQrDialog),
  { ssr: false },
);
const UpdatePrompt = dynamic(
  () => import("@/updates/UpdatePrompt").then((module) => module.UpdatePrompt),
  { ssr: false },
);

// The query is read in its own Suspense boundary so that pages stay statically exported.
function QueryWatcher({ onQuery }: { onQuery(query: string): void }) {
  const query = useSearchParams().toString();
  useEffect(() => onQuery(query), [query, onQuery]);
  return null;
}

/** Draws the page inside the shell that fits the user and the path. */
export function AppShell({ children }: { children: ReactNode }) {
  const path = usePathname();
  const [query, setQuery] = useState("");
  const { user, status, signOut } = useAuth();
  const { config } = useAppShellContext();
  const { workspaceVisible, activeMeeting } = useActiveMeeting();
  const texts = useTexts(reloadTexts);
  const content = useRef<HTMLDivElement>(null);
  const [dialog, setDialog] = useState<"style" | "qr" | null>(null);
  useDisplayStyleSync();
  useVisitReport();

  const os = useDesktopOs();
  const signedIn = status === "signed-in" && user !== null;
  const full = showsFullShell(signedIn, path);
  const meetingRunning = isMeetingRunning(workspaceVisible, activeMeeting?.state);
  // While the session is restored the shell's form is unknown; no bar flashes meanwhile.
  const restoring = status === "loading" && !isStandalonePath(path);
  const separateBar = isDesktopApp && !restoring && (!full || workspaceVisible);
  const hasNav = full && config.navItems.length > 0;
  const location = { path, query };

  useTitleBarAttribute(separateBar);
  useReloadKeys(meetingRunning, texts.reloadInMeeting);
  useScrollToTop(path, content);
  useEffect(() => {
    if (!signedIn) setDialog(null);
  }, [signedIn]);

  return (
    <>
      <Suspense fallback={null}>
        <QueryWatcher onQuery={setQuery} />
      </Suspense>
      {separateBar ? (
        <DesktopTitleBar
          os={os}
          inMeeting={meetingRunning}
          showUpdateButton={!isRecordingPath(path) && !workspaceVisible}
        />
      ) : null}
      {/* Children keep their place in the tree whether or not the chrome is drawn, so that
          signing in or out never remounts the page. */}
      <div className={full ? "flex h-dvh flex-col" : "contents"}>
        {full && user ? (
          <Header
            config={config}
            user={user}
            os={os}
            inMeeting={meetingRunning}
            location={location}
            onOpenStyle={() => setDialog("style")}
            onOpenQr={() => setDialog("qr")}
            onSignOut={() => void signOut()}
          />
        ) : null}
        {hasNav ? <NavTabRow items={config.navItems} location={location} /> : null}
        <div className={full ? "flex min-h-0 flex-1" : "contents"}>
          {hasNav ? (
            <Sidebar
              items={config.navItems}
              showBottomItems={config.showBottomItems}
              location={location}
              onSignOut={() => void signOut()}
            />
          ) : null}
          <div
            ref={content}
            id="app-content"
            className={full ? "min-w-0 flex-1 overflow-y-auto" : "contents"}
          >
            {children}
          </div>
        </div>
      </div>
      {dialog === "style" ? <DisplayStyleDialog onClose={() => setDialog(null)} /> : null}
      {dialog === "qr" ? <MyQrDialog open onClose={() => setDialog(null)} /> : null}
      {/* It opens by itself on the pages that announce a new version. */}
      <ReleaseNotesDialog signedIn={signedIn} />
      <UpdatePrompt inMeeting={meetingRunning || isRecordingPath(path)} />
    </>
  );
}
