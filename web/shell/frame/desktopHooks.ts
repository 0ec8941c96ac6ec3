"use client";

// The desktop window's behaviour around the page: the operating-system attribute, the title-bar
// attribute, the guarded reload keys and the scroll reset on navigation.
import { useEffect, useRef, useState } from "react";
import { isDesktopApp } from "@/lib/config";
import { loadDesktopRuntime } from "@/lib/desktop-runtime";
import { reloadKeyAction } from "./reloadKeys";

/** The desktop's operating system from the shell's runtime, written to "data-desktop-os". */
export function useDesktopOs(): string | null {
  const [os, setOs] = useState<string | null>(null);
  useEffect(() => {
    if (!isDesktopApp) return;
    let live = true;
    void loadDesktopRuntime().then((runtime) => {
      if (!live || !runtime) return;
      setOs(runtime.OS);
      document.documentElement.setAttribute("data-desktop-os", runtime.OS);
    });
    return () => {
      live = false;
    };
  }, []);
  return os;
}

/** Marks the root element while the separate title bar shows, so the styles shift the page. */
export function useTitleBarAttribute(shown: boolean): void {
  useEffect(() => {
    const root = document.documentElement;
    if (shown) root.setAttribute("data-desktop-titlebar", "");
    else root.removeAttribute("data-desktop-titlebar");
  }, [shown]);
  useEffect(() => () => document.documentElement.removeAttribute("data-desktop-titlebar"), []);
}

/** F5, Command+R and Control+R reload, after a confirmation while a meeting is running. */
export function useReloadKeys(meetingRunning: boolean, confirmText: string): void {
  const latest = useRef({ meetingRunning, confirmText });
  latest.current = { meetingRunning, confirmText };
  useEffect(() => {
    if (!isDesktopApp) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const action = reloadKeyAction(event, latest.current.meetingRunning);
      if (action === "none") return;
      event.preventDefault();
      if (action === "ignore") return;
      if (action === "confirm" && !window.confirm(latest.current.confirmText)) return;
      window.location.reload();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}

/** Scrolls the page and its content area back to the top whenever the path changes. */
export function useScrollToTop(path: string, content: React.RefObject<HTMLElement | null>): void {
  useEffect(() => {
    window.scrollTo(0, 0);
    content.current?.scrollTo?.(0, 0);
  }, [path, content]);
}
