"use client";

// The project page's exported document is empty until the session is restored, so the view's
// code loads after the page's own rather than with it.
import dynamic from "next/dynamic";

/** `WorkspaceView`, loaded on demand. */
export const LazyWorkspaceView = dynamic(
  () => import("./WorkspaceView").then((module) => module.WorkspaceView),
  { ssr: false },
);
