"use client";

// The account pages show nothing until the session is restored, so their code loads after the
// page's own.
import dynamic from "next/dynamic";

/** `ProfileView`, loaded on demand. */
export const LazyProfileView = dynamic(
  () => import("./ProfileView").then((module) => module.ProfileView),
  { ssr: false },
);

/** `MemberProfileView`, loaded on demand. */
export const LazyMemberProfileView = dynamic(
  () => import("./MemberProfileView").then((module) => module.MemberProfileView),
  { ssr: false },
);

/** `HistoryView`, loaded on demand. */
export const LazyHistoryView = dynamic(
  () => import("./HistoryView").then((module) => module.HistoryView),
  { ssr: false },
);
