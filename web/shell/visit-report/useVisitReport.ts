"use client";

// Reports the signed-in user's visit once a day: at start, every hour and when the page shows.
import { useEffect } from "react";
import { readAccessToken } from "@/api/sessionStore";
import { useAuthContext } from "@/shell/session/AuthProvider";
import { reportVisit, visitReportDefaults } from "./visitReport";

/** Mount once in the shell. */
export function useVisitReport(): void {
  const { user, status } = useAuthContext();
  const userId = status === "signed-in" && user ? String(user.id) : null;

  useEffect(() => {
    if (userId === null) return;
    const report = () => {
      if (navigator.onLine && readAccessToken() !== null) void reportVisit(userId);
    };
    const onVisible = () => {
      if (document.visibilityState === "visible") report();
    };
    report();
    const timer = window.setInterval(report, visitReportDefaults.intervalMs);
    document.addEventListener("visibilitychange", onVisible);
    return () => {
      window.clearInterval(timer);
      document.removeEventListener("visibilitychange", onVisible);
    };
  }, [userId]);
}
