// The meeting page's copy of the meeting, its stored transcript and its notes.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorDetailCode, errorDetailText } from "@/api/errors";
import type { Meeting, MeetingDetail } from "@/api/meetingDetail";
import { loadMeetingDetail } from "../review/meetingLoad";

/** The loaded detail (null until it arrives), whether the last load failed, and a reload. */
export type MeetingDetailState = {
  detail: MeetingDetail | null;
  failed: boolean;
  /** The server's text for the last failure, when it sent one. */
  failureDetail: string | null;
  /** The code of the last failure's `detail`, when it carried one ("participant_blocked"). */
  failureCode: string | null;
  reload(): void;
};

/** Loads the meeting `recordingId` once `enabled` (a session exists), and again on `reload`. */
export function useMeetingDetail(recordingId: string, enabled: boolean): MeetingDetailState {
  const [detail, setDetail] = useState<MeetingDetail | null>(null);
  const [failed, setFailed] = useState(false);
  const [failureDetail, setFailureDetail] = useState<string | null>(null);
  const [failureCode, setFailureCode] = useState<string | null>(null);
  const [generation, setGeneration] = useState(0);
  const known = useRef<Meeting | null>(null);

  useEffect(() => {
    if (!enabled || recordingId === "") return;
    let current = true;
    loadMeetingDetail(recordingId, known.current?.id === recordingId ? known.current : null).then(
      (loaded) => {
        if (!current) return;
        known.current = loaded.recording;
        setDetail(loaded);
        setFailed(false);
        setFailureDetail(null);
        setFailureCode(null);
      },
      (error: unknown) => {
        if (!current) return;
        setFailed(true);
        setFailureDetail(errorDetailText(error));
        setFailureCode(errorDetailCode(error));
      },
    );
    return () => {
      current = false;
    };
  }, [recordingId, enabled, generation]);

  const reload = useCallback(() => setGeneration((value) => value + 1), []);
  return { detail, failed, failureDetail, failureCode, reload };
}
