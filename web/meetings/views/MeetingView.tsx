"use client";

// The meeting view the workspace hosts: loads the meeting and shows it once loaded, with the way
// back to the other pages.
import { ArrowLeft, Minimize2 } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import { useTexts } from "@/i18n/LanguageProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { Button } from "@/ui/Button";
import { markBlocked } from "./blockedMeeting";
import type { ActiveMeeting, WorkspaceViewCallbacks } from "../context/workspaceTypes";
import { refusalOfCode, type ViewerRefusal } from "./liveViewerRules";
import { MeetingSession } from "./MeetingSession";
import { meetingTexts } from "./texts";
import { useMeetingDetail } from "./useMeetingDetail";

const runningStates = new Set(["connecting", "recording", "paused", "finalizing"]);

/** What the workspace gives the view of one meeting. */
export type MeetingViewProps = {
  recordingId: string;
  /** The microphone the creation form opened for this meeting. */
  initialAudioStream: MediaStream | null;
  /** Watch the meeting without taking it over (the address's "observe"). */
  observe?: boolean;
  callbacks: WorkspaceViewCallbacks;
};

/** The meeting `recordingId`. */
export function MeetingView({
  recordingId,
  initialAudioStream,
  observe = false,
  callbacks,
}: MeetingViewProps) {
  const { user } = useAuth({ requireAuth: true });
  const texts = useTexts(meetingTexts).view;
  const { detail, failed, failureDetail, failureCode, reload } = useMeetingDetail(
    recordingId,
    user !== null,
  );
  // Refused by the backend when loading, or by the speech server when following the meeting.
  const [socketRefusal, setSocketRefusal] = useState<ViewerRefusal | null>(null);
  const refusal = (detail === null && failed ? refusalOfCode(failureCode) : null) ?? socketRefusal;
  const blocked = refusal === "blocked";
  const [running, setRunning] = useState(false);
  const [attending, setAttending] = useState(false);
  const { onStateChange, onRegisterLeave } = callbacks;
  const reportState = useCallback(
    (summary: ActiveMeeting) => {
      setRunning(runningStates.has(summary.state));
      setAttending(summary.isOperator === false);
      onStateChange(summary);
    },
    [onStateChange],
  );
  // An attendee's view runs no session of its own: closing the workspace unmounts it, which is
  // all that leaving takes.
  useEffect(() => {
    if (attending) return onRegisterLeave(recordingId, () => Promise.resolve());
  }, [attending, recordingId, onRegisterLeave]);

  useEffect(() => {
    if (blocked) markBlocked(recordingId);
  }, [blocked, recordingId]);

  if (user === null) return null;
  if (refusal !== null) {
    return (
      <div
        role="alert"
        className="m-6 flex flex-col items-start gap-3 rounded-card border border-border bg-surface p-4"
      >
        <p>{blocked ? texts.blocked : texts.observeForbidden}</p>
        <Button onClick={callbacks.onLeave}>{texts.goBack}</Button>
      </div>
    );
  }
  if (detail === null) {
    return failed ? (
      <div
        role="alert"
        className="m-6 flex flex-wrap items-center gap-3 rounded-card border border-danger/40 bg-danger/10 p-4 text-danger"
      >
        <p>{failureDetail ?? texts.loadFailed}</p>
        <Button onClick={reload}>{texts.retry}</Button>
      </div>
    ) : (
      <p className="m-6 text-muted">{texts.loading}</p>
    );
  }
  // A running meeting goes on behind the card; any other is simply left.
  return (
    <>
      <div className="flex px-4 pt-3 lg:px-6">
        <Button onClick={running ? callbacks.onMinimize : callbacks.onLeave}>
          {running ? <Minimize2 size={16} aria-hidden /> : <ArrowLeft size={16} aria-hidden />}
          {running ? texts.minimize : texts.goBack}
        </Button>
      </div>
      <MeetingSession
        detail={detail}
        userId={user.id}
        reload={reload}
        initialAudioStream={initialAudioStream}
        observe={observe}
        onStateChange={reportState}
        onComplete={callbacks.onComplete}
        onRefused={setSocketRefusal}
      />
    </>
  );
}
