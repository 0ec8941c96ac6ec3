"use client";

// The meeting page's exported document is empty until the session is restored, so the view and
// the recording session's code load after the page's own rather than with it.
import dynamic from "next/dynamic";

/** `MeetingView`, loaded on demand. */
export const LazyMeetingView = dynamic(
  () => import("./MeetingView").then((module) => module.MeetingView),
  { ssr: false },
);
