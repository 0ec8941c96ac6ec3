"use client";

// The help page shows nothing until the session is restored, so its code loads after the page's.
import dynamic from "next/dynamic";

/** `HelpView`, loaded on demand. */
export const LazyHelpView = dynamic(() => import("./HelpView").then((module) => module.HelpView), {
  ssr: false,
});
