// The meeting workspace as its context: `ActiveMeetingProvider` fills it, the shell, the meeting
// pages and the creation form read it through `useActiveMeeting`.
import { createContext, useContext } from "react";
import type { ActiveMeetingContextValue } from "./workspaceTypes";

export const ActiveMeetingContext = createContext<ActiveMeetingContextValue | null>(null);

/** The meeting workspace; only inside `ActiveMeetingProvider`. */
export function useActiveMeeting(): ActiveMeetingContextValue {
  const value = useContext(ActiveMeetingContext);
  if (value === null)
    throw new Error("useActiveMeeting must be used inside <ActiveMeetingProvider>");
  return value;
}
