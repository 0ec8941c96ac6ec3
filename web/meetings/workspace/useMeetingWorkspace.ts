// The workspace's state and operations: the open meeting, its summary, the leave in progress and
// the "meeting ended" overlay. Values that the operations read right after a change live in refs
// beside the rendered state, so that an open followed at once by a navigation sees the new record.
import { useRouter } from "next/navigation";
import { startTransition, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { isRecordingPath, recordingHref } from "@/lib/routes";
import {
  acceptStateReport,
  hideOutcome,
  initialSummary,
  mayOpenWorkspace,
  meetingsTabHref,
  navigationOutcome,
  workspaceRecord,
} from "./workspaceRules";
import type {
  ActiveMeeting,
  ActiveMeetingContextValue,
  OpenWorkspaceOptions,
  WorkspaceRecord,
  WorkspaceViewCallbacks,
} from "../context/workspaceTypes";

/** The meeting that just ended, while its overlay shows. */
export type EndedMeeting = { recordingId: string; projectId: string; fromLocation: string };

/** How long the "meeting ended" overlay waits at most for the meeting's page. */
export const endedOverlayMs = 10_000;

/** The page's path and query as the browser has them now. */
export function currentLocation(): string {
  return typeof window === "undefined"
    ? ""
    : `${window.location.pathname}${window.location.search}`;
}

type LeaveHandler = { recordingId: string; leave(): Promise<void> };

/** Everything the provider draws and offers, for the page at `location`. */
export function useMeetingWorkspace(location: string) {
  const router = useRouter();
  const [record, setRecord] = useState<WorkspaceRecord | null>(null);
  const [summary, setSummary] = useState<ActiveMeeting | null>(null);
  const [leaving, setLeaving] = useState(false);
  const [leaveFailed, setLeaveFailed] = useState(false);
  const [dismissed, setDismissed] = useState(false);
  const [ended, setEnded] = useState<EndedMeeting | null>(null);
  // Each opening of another meeting builds its view anew.
  const [generation, setGeneration] = useState(0);
  const recordRef = useRef(record);
  const summaryRef = useRef(summary);
  const leavingRef = useRef(false);
  const completedRef = useRef(false);
  const leaveHandler = useRef<LeaveHandler | null>(null);
  const runningLeave = useRef<Promise<boolean> | null>(null);
  const locationRef = useRef(location);
  locationRef.current = location;

  const updateRecord = useCallback((next: WorkspaceRecord | null) => {
    recordRef.current = next;
    setRecord(next);
  }, []);
  const updateSummary = useCallback((next: ActiveMeeting | null) => {
    summaryRef.current = next;
    setSummary(next);
  }, []);
  const updateLeaving = useCallback((next: boolean) => {
    leavingRef.current = next;
    setLeaving(next);
  }, []);
  const projectOfMeeting = () => summaryRef.current?.projectId || recordRef.current?.projectId;

  const close = useCallback(() => {
    updateRecord(null);
    updateSummary(null);
  }, [updateRecord, updateSummary]);

  const hide = useCallback(() => {
    setDismissed(false);
    const open = recordRef.current;
    if (open === null) return;
    if (hideOutcome(summaryRef.current, open) === "close") close();
    else updateRecord({ ...open, visible: false });
  }, [close, updateRecord]);

  const open = useCallback(
    (options: OpenWorkspaceOptions): boolean => {
      if (!mayOpenWorkspace(summaryRef.current, leavingRef.current, options)) return false;
      setEnded(null);
      setDismissed(false);
      setLeaveFailed(false);
      const here = currentLocation();
      const shown = recordRef.current;
      const recordingId = options.resumeRecording?.id;
      if (shown !== null && recordingId && shown.resumeRecording?.id === recordingId) {
        // The same meeting again (its page opened anew): show the running view as it is.
        updateRecord({ ...shown, visible: options.visible ?? true, openedAtPath: here });
        return true;
      }
      completedRef.current = false;
      updateRecord(workspaceRecord(options, here));
      updateSummary(initialSummary(options));
      setGeneration((value) => value + 1);
      return true;
    },
    [updateRecord, updateSummary],
  );

  const minimize = useCallback(() => {
    const target = meetingsTabHref(projectOfMeeting());
    hide();
    if (isRecordingPath(window.location.pathname)) router.replace(target);
  }, [hide, router]);

  const expand = useCallback(() => {
    const shown = recordRef.current;
    if (shown !== null) updateRecord({ ...shown, visible: true, openedAtPath: currentLocation() });
  }, [updateRecord]);

  const leaveAttending = useCallback(
    (recordingId: string): Promise<boolean> => {
      const meeting = summaryRef.current;
      if (meeting?.recordingId !== recordingId || meeting.isOperator !== false)
        return Promise.resolve(false);
      if (runningLeave.current !== null) return runningLeave.current;
      const handler = leaveHandler.current;
      if (handler?.recordingId !== recordingId) return Promise.resolve(false);
      setLeaveFailed(false);
      updateLeaving(true);
      const run = handler
        .leave()
        .then(
          () => {
            if (summaryRef.current?.recordingId !== recordingId) return false;
            close();
            return true;
          },
          () => {
            setLeaveFailed(true);
            return false;
          },
        )
        .finally(() => {
          updateLeaving(false);
          runningLeave.current = null;
        });
      runningLeave.current = run;
      return run;
    },
    [close, updateLeaving],
  );

  const complete = useCallback(
    (recordingId: string) => {
      if (completedRef.current) return;
      completedRef.current = true;
      const finished = recordRef.current;
      const projectId = projectOfMeeting() ?? "";
      close();
      if (!recordingId) return;
      setEnded({ recordingId, projectId, fromLocation: locationRef.current });
      finished?.onComplete?.(recordingId);
      startTransition(() => router.push(recordingHref(recordingId)));
    },
    [close, router],
  );

  const leaveView = useCallback(() => {
    const target = meetingsTabHref(projectOfMeeting());
    close();
    router.push(target);
  }, [close, router]);

  const registerLeave = useCallback((recordingId: string, leave: () => Promise<void>) => {
    const handler = { recordingId, leave };
    leaveHandler.current = handler;
    return () => {
      if (leaveHandler.current === handler) leaveHandler.current = null;
    };
  }, []);

  const reportState = useCallback(
    (report: ActiveMeeting) => {
      const blocked = { completed: completedRef.current, leaving: leavingRef.current };
      const next = acceptStateReport(summaryRef.current, report, blocked);
      if (next !== summaryRef.current) updateSummary(next);
    },
    [updateSummary],
  );

  // Leaving the page the layer was shown at hides it (or closes a finished meeting).
  useEffect(() => {
    const outcome = navigationOutcome(recordRef.current, summaryRef.current, location);
    if (outcome === "hide") hide();
    if (outcome === "close") close();
  }, [location, hide, close]);

  // The overlay gives way to the meeting's page, to any other page, or to time.
  useEffect(() => {
    if (ended === null) return;
    if (location !== ended.fromLocation) {
      setEnded(null);
      return;
    }
    const timer = setTimeout(() => setEnded(null), endedOverlayMs);
    return () => clearTimeout(timer);
  }, [ended, location]);

  const value: ActiveMeetingContextValue = useMemo(
    () => ({
      activeMeeting: summary,
      workspaceVisible: record?.visible === true,
      workspaceObserve: record?.observe === true,
      isLeavingMeeting: leaving,
      openMeetingWorkspace: open,
      closeMeetingWorkspace: close,
      leaveAttendingMeeting: leaveAttending,
      minimizeMeetingWorkspace: minimize,
      expandMeetingWorkspace: expand,
      endedMeetingId: ended?.recordingId ?? null,
    }),
    [summary, record, leaving, open, close, leaveAttending, minimize, expand, ended],
  );
  const viewCallbacks: WorkspaceViewCallbacks = useMemo(
    () => ({
      onStateChange: reportState,
      onComplete: complete,
      onMinimize: minimize,
      onLeave: leaveView,
      onRegisterLeave: registerLeave,
    }),
    [reportState, complete, minimize, leaveView, registerLeave],
  );

  return {
    value,
    record,
    generation,
    viewCallbacks,
    leaveFailed,
    dismissed,
    dismissCard: () => setDismissed(true),
    ended,
    clearEnded: () => setEnded(null),
  };
}
