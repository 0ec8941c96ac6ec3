// The meeting page's copy of the meeting, its stored transcript and its notes.
import { useCallback, useEffect, useState } from "react";
import { fetchMeetingDetail, type MeetingDetail } from "@/api/meetingDetail";

/** The loaded detail (null until it arrives), whether the last load failed, and a reload. */
export type MeetingDetailState = {
  detail: MeetingDetail | null;
  failed: boolean;
  reload(): void;
};

/** Loads the meeting `recordingId` once `enabled` (a session exists), and again on `reload`. */
export function useMeetingDetail(recordingId: string, enabled: boolean): MeetingDetailState {
  const [detail, setDetail] = useState<MeetingDetail | null>(null);
  const [failed, setFailed] = useState(false);
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    if (!enabled || recordingId === "") return;
    let current = true;
    fetchMeetingDetail(recordingId).then(
      (loaded) => {
        if (!current) return;
        setDetail(loaded);
        setFailed(false);
      },
      () => {
        if (current) setFailed(true);
      },
    );
    return () => {
      current = false;
    };
  }, [recordingId, enabled, generation]);

  const reload = useCallback(() => setGeneration((value) => value + 1), []);
  return { detail, failed, reload };
}
