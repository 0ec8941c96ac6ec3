"use client";

// The project pages show nothing until the session is restored, and their exported documents are
// empty, so the view's code loads after the page's own rather than with it.
import dynamic from "next/dynamic";

/** `ProjectsView`, loaded on demand. */
export const LazyProjectsView = dynamic(
  () => import("./ProjectsView").then((module) => module.ProjectsView),
  { ssr: false },
);
