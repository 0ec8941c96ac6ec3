// The summary a hosted meeting view reports to the workspace, and the hook that reports it
// whenever one of its fields changes.
import { isFinishedStatus, type MeetingStatus } from "@/api/meetingDetail";
import { useEffect } from "react";
import type { TranscriptSegment } from "@/api/speech";
import type { ActiveMeeting } from "../context/workspaceTypes";

/** What the view knows that the summary is made of. */
export type ReportSource = {
  meeting: {
    id: string;
    project_id: string;
    name: string;
    status: MeetingStatus;
    scheduled?: boolean | null;
  };
  /** The session's state. */
  state: string;
  elapsedSeconds: number;
  finals: readonly TranscriptSegment[];
  partials: readonly TranscriptSegment[];
  isOperator: boolean;
};

/**
 * The view's summary: the session's state, or "done" for a finished meeting that no session
 * runs, and the latest line (the partial being spoken, else the last final).
 */
export function meetingSummary(source: ReportSource): ActiveMeeting {
  const { meeting } = source;
  const finished = isFinishedStatus(meeting.status);
  const latest = source.partials.at(-1) ?? source.finals.at(-1);
  return {
    projectId: meeting.project_id,
    recordingId: meeting.id,
    recordingName: meeting.name,
    state: finished && source.state === "idle" ? "done" : source.state,
    scheduled: meeting.scheduled === true,
    elapsedSeconds: source.elapsedSeconds,
    latestText: latest?.text ?? "",
    latestTranslationText: latest?.translationText ?? latest?.translationDraft ?? "",
    latestSpeaker: latest?.speaker ?? "",
    isOperator: source.isOperator,
  };
}

/** Reports the summary of `source` to `onStateChange` (when hosted) on every change. */
export function useStateReport(
  onStateChange: ((summary: ActiveMeeting) => void) | undefined,
  source: ReportSource,
): void {
  const summary = meetingSummary(source);
  const fingerprint = JSON.stringify(summary);
  useEffect(() => {
    onStateChange?.(JSON.parse(fingerprint) as ActiveMeeting);
  }, [onStateChange, fingerprint]);
}
