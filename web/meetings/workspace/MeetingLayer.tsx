"use client";

// The layer that holds the open meeting's view. Hiding it only stops drawing it: the view stays
// mounted, so its microphone, sockets and transcript carry on behind the other pages.
import { LazyMeetingView } from "../views/LazyMeetingView";
import type { WorkspaceRecord, WorkspaceViewCallbacks } from "../context/workspaceTypes";

/** The meeting of `record`, shown or hidden. */
export function MeetingLayer({
  record,
  recordingId,
  callbacks,
}: {
  record: WorkspaceRecord;
  recordingId: string;
  callbacks: WorkspaceViewCallbacks;
}) {
  return (
    <div
      data-meeting-layer
      hidden={!record.visible}
      className="fixed inset-0 z-30 overflow-y-auto bg-canvas text-text"
    >
      <LazyMeetingView
        recordingId={recordingId}
        initialAudioStream={record.initialSetup?.initialAudioStream ?? null}
        observe={record.observe === true}
        callbacks={callbacks}
      />
    </div>
  );
}
