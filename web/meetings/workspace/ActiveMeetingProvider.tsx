"use client";

// The meeting workspace: one open meeting that survives the user's browsing. It is drawn over the
// page while shown, shrinks into a floating card while hidden, and, while no meeting is open,
// offers to go back to a meeting of the user that still runs.
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { Suspense, useEffect, useState, type ReactNode } from "react";
import { useAuthContext } from "@/shell/session/AuthProvider";
import { ActiveMeetingContext } from "../context/activeMeetingContext";
import { cardPosition, showsCard } from "./cardRules";
import {
  LazyMeetingCard,
  LazyMeetingEndedOverlay,
  LazyReconnectNotice,
} from "./LazyWorkspaceNotices";
import { MeetingLayer } from "./MeetingLayer";
import { currentLocation, useMeetingWorkspace } from "./useMeetingWorkspace";
import { useReconnectNotice } from "./useReconnectNotice";
import { useWindowWidth } from "./useWindowWidth";
import { meetingsTabHref } from "./workspaceRules";

/** The body's class while the layer is shown over the page. */
export const workspaceOpenClass = "active-meeting-workspace-open";

// The query is read in its own Suspense boundary so that pages stay statically exported.
function LocationWatcher({ onLocation }: { onLocation(location: string): void }) {
  const path = usePathname();
  const query = useSearchParams().toString();
  useEffect(() => onLocation(query === "" ? path : `${path}?${query}`), [path, query, onLocation]);
  return null;
}

/** Provides the meeting workspace to the shell and the pages, and draws its layer and cards. */
export function ActiveMeetingProvider({ children }: { children: ReactNode }) {
  const [location, setLocation] = useState(currentLocation);
  const router = useRouter();
  const workspace = useMeetingWorkspace(location);
  const { value, record, ended, dismissed } = workspace;
  const meeting = value.activeMeeting;
  const { status } = useAuthContext();
  const notice = useReconnectNotice(status === "signed-in" && record === null);
  const width = useWindowWidth();
  const position = cardPosition(width);
  const layerShown = value.workspaceVisible && meeting?.state !== "done";
  const recordingId = record?.resumeRecording?.id;

  useEffect(() => {
    document.body.classList.toggle(workspaceOpenClass, layerShown);
    return () => document.body.classList.remove(workspaceOpenClass);
  }, [layerShown]);

  return (
    <ActiveMeetingContext.Provider value={value}>
      <Suspense fallback={null}>
        <LocationWatcher onLocation={setLocation} />
      </Suspense>
      {children}
      {record !== null && recordingId ? (
        <MeetingLayer
          key={workspace.generation}
          record={record}
          recordingId={recordingId}
          callbacks={workspace.viewCallbacks}
        />
      ) : null}
      {meeting !== null && showsCard(record, meeting, dismissed, width) ? (
        <LazyMeetingCard
          meeting={meeting}
          position={position}
          leaving={value.isLeavingMeeting}
          leaveFailed={workspace.leaveFailed}
          onExpand={value.expandMeetingWorkspace}
          onDismiss={workspace.dismissCard}
          onLeave={() => {
            if (meeting.recordingId) void value.leaveAttendingMeeting(meeting.recordingId);
          }}
        />
      ) : null}
      {ended !== null ? (
        <LazyMeetingEndedOverlay
          onBack={() => {
            workspace.clearEnded();
            router.push(meetingsTabHref(ended.projectId));
          }}
        />
      ) : null}
      {notice !== null && record === null && !dismissed ? (
        <LazyReconnectNotice
          meeting={notice}
          position={position}
          onDismiss={workspace.dismissCard}
        />
      ) : null}
    </ActiveMeetingContext.Provider>
  );
}
