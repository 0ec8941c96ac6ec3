"use client";

// The meeting workspace's place in the provider tree. Until meetings can be opened in the
// workspace, no meeting is ever active: every query answers "none" and opening is refused.
import { createContext, useContext, type ReactNode } from "react";

/** The summary of the meeting open in the workspace. */
export type ActiveMeeting = {
  /** Project of the meeting. */
  projectId: string;
  /** The meeting's id once it exists on the backend. */
  recordingId: string | null;
  /** The meeting's name. */
  recordingName: string;
  /** "idle", "connecting", "recording", "paused", "finalizing" or "done". */
  state: string;
};

/** What `useActiveMeeting` offers to the shell. */
export type ActiveMeetingContextValue = {
  /** The open meeting's summary, or null. */
  activeMeeting: ActiveMeeting | null;
  /** Whether the workspace layer is shown. */
  workspaceVisible: boolean;
  /** Whether the open meeting is watched without taking over. */
  workspaceObserve: boolean;
  /** Whether a leave is running. */
  isLeavingMeeting: boolean;
};

const noMeeting: ActiveMeetingContextValue = {
  activeMeeting: null,
  workspaceVisible: false,
  workspaceObserve: false,
  isLeavingMeeting: false,
};

const ActiveMeetingContext = createContext<ActiveMeetingContextValue | null>(null);

/** Provides the meeting workspace's state to the shell and the pages. */
export function ActiveMeetingProvider({ children }: { children: ReactNode }) {
  return (
    <ActiveMeetingContext.Provider value={noMeeting}>{children}</ActiveMeetingContext.Provider>
  );
}

/** The meeting workspace's state; only inside `ActiveMeetingProvider`. */
export function useActiveMeeting(): ActiveMeetingContextValue {
  const value = useContext(ActiveMeetingContext);
  if (value === null)
    throw new Error("useActiveMeeting must be used inside <ActiveMeetingProvider>");
  return value;
}
