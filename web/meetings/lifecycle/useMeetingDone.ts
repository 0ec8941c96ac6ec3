// What the page does first when the session reports the meeting done: an end that waits for it
// learns it, and a meeting the server stopped for lack of new transcript is shown paused (its copy
// marked done with that reason, no error) instead of being handed on as completed.
import { useCallback, useRef, useState } from "react";
import { meetingStatus, type Meeting } from "@/api/meetingDetail";
import { DoneSignal } from "./endFlow";

/** The reason the server gives when it ended a meeting after 15 minutes without new transcript. */
export const inactivityReason = "transcript_inactivity";

/** The page's handling of the session's `onDone`. */
export type MeetingDone = {
  /** Resolves the ends waiting for the server's confirmation. */
  signal: DoneSignal;
  /** The "Meeting paused" dialog is open. */
  paused: boolean;
  closePaused(): void;
  /** Whether the user ended the meeting with a summary mail to guests. */
  endedWithMail(): boolean;
  /** Notes that the user ends the meeting with a summary mail. */
  markEndedWithMail(): void;
  /** Handles `onDone`; true when the meeting was paused, so it is not handed on as completed. */
  handle(autoFinalizedReason: string | null): boolean;
};

/** Call before the recorder, whose `onDone` calls `handle`. */
export function useMeetingDone(changeMeeting: (fields: Partial<Meeting>) => void): MeetingDone {
  const [signal] = useState(() => new DoneSignal());
  const [paused, setPaused] = useState(false);
  const withMail = useRef(false);
  const handle = useCallback(
    (reason: string | null) => {
      signal.confirm();
      if (reason !== inactivityReason) return false;
      changeMeeting({
        status: meetingStatus.done,
        auto_finalized_reason: reason,
        error_code: null,
        error_message: null,
      });
      setPaused(true);
      return true;
    },
    [signal, changeMeeting],
  );
  const closePaused = useCallback(() => setPaused(false), []);
  const endedWithMail = useCallback(() => withMail.current, []);
  const markEndedWithMail = useCallback(() => {
    withMail.current = true;
  }, []);
  return { signal, paused, closePaused, endedWithMail, markEndedWithMail, handle };
}
