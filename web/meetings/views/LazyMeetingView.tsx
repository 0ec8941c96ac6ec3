"use client";

// The meeting view and the recording session's code load only when the workspace opens a
// meeting, so that pages without one never carry them.
import dynamic from "next/dynamic";

/** `MeetingView`, loaded on demand. */
export const LazyMeetingView = dynamic(
  () => import("./MeetingView").then((module) => module.MeetingView),
  { ssr: false },
);
