"use client";

// Every page carries the workspace's provider, but few ever show its card, its reconnect notice or
// its "meeting ended" overlay, so they load when first shown.
import dynamic from "next/dynamic";

/** `MeetingCard`, loaded on demand. */
export const LazyMeetingCard = dynamic(
  () => import("./MeetingCard").then((module) => module.MeetingCard),
  { ssr: false },
);

/** `MeetingEndedOverlay`, loaded on demand. */
export const LazyMeetingEndedOverlay = dynamic(
  () => import("./MeetingEndedOverlay").then((module) => module.MeetingEndedOverlay),
  { ssr: false },
);

/** `ReconnectNotice`, loaded on demand. */
export const LazyReconnectNotice = dynamic(
  () => import("./ReconnectNotice").then((module) => module.ReconnectNotice),
  { ssr: false },
);
