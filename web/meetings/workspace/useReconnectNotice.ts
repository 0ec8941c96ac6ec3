// The reconnect notice's state: polled while the user is signed in and no workspace is open.
import { useEffect, useState } from "react";
import { fetchCurrentMeeting, type RunningMeeting } from "@/api/activeMeeting";
import { startReconnectPoll } from "./reconnectPoll";

/** The running meeting to offer, or null. */
export function useReconnectNotice(watching: boolean): RunningMeeting | null {
  const [notice, setNotice] = useState<RunningMeeting | null>(null);
  useEffect(() => {
    setNotice(null);
    if (!watching) return;
    return startReconnectPoll({ fetchMeeting: fetchCurrentMeeting, onNotice: setNotice });
  }, [watching]);
  return notice;
}
