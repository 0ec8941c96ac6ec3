// The shapes the meeting workspace shares with the shell, the meeting page and the creation form.
import type { Meeting } from "@/api/meetingDetail";

/** The summary of the meeting open in the workspace, as its view reports it. */
export type ActiveMeeting = {
  /** Project of the meeting. */
  projectId: string;
  /** The meeting's id once it exists on the backend. */
  recordingId: string | null;
  /** The meeting's name. */
  recordingName: string;
  /** "idle", "connecting", "recording", "paused", "finalizing" or "done". */
  state: string;
  /** The meeting was scheduled ahead. */
  scheduled: boolean;
  elapsedSeconds: number;
  /** The last transcript line, its translation and its speaker. */
  latestText: string;
  latestTranslationText: string;
  latestSpeaker: string;
  /** False when the user only attends a meeting someone else operates. */
  isOperator?: boolean;
};

/** What the creation form leaves for the meeting it opens. */
export type WorkspaceSetup = {
  recordingName?: string;
  /** The microphone the form already opened; the recording takes it over. */
  initialAudioStream?: MediaStream | null;
  conferenceMicrophoneEnabled?: boolean;
  [field: string]: unknown;
};

/** What `openMeetingWorkspace` takes. */
export type OpenWorkspaceOptions = {
  projectId: string;
  /** The meeting to show; the layer is drawn only when it is set. */
  resumeRecording?: { id: string; name: string } | null;
  /** The record the caller already loaded, used instead of a fetch. */
  initialRecording?: Meeting | null;
  initialSetup?: WorkspaceSetup | null;
  autoStart?: boolean;
  /** Rejoin a group call that ended for everyone but the host. */
  resumeConference?: boolean;
  /** Watch without taking over. */
  observe?: boolean;
  /** Whether the layer shows at once; yes unless said otherwise. */
  visible?: boolean;
  /** Called when the meeting ends. */
  onComplete?(recordingId: string): void;
};

/** The open workspace: the caller's options, whether the layer shows, and where it was shown. */
export type WorkspaceRecord = OpenWorkspaceOptions & {
  visible: boolean;
  /** The path at which the layer was opened or last brought back. */
  openedAtPath: string;
};

/** What `useActiveMeeting` offers. */
export type ActiveMeetingContextValue = {
  /** The open meeting's summary, or null. */
  activeMeeting: ActiveMeeting | null;
  /** Whether the workspace layer is shown. */
  workspaceVisible: boolean;
  /** Whether the open meeting is watched without taking over. */
  workspaceObserve: boolean;
  /** Whether a leave is running. */
  isLeavingMeeting: boolean;
  /** Opens the workspace; false when another meeting holds it or a leave runs. */
  openMeetingWorkspace(options: OpenWorkspaceOptions): boolean;
  /** Drops the workspace and the summary. */
  closeMeetingWorkspace(): void;
  /** Leaves the meeting `recordingId` when the user only attends it; resolves to whether it left. */
  leaveAttendingMeeting(recordingId: string): Promise<boolean>;
  /** Hides the layer (the meeting keeps running), or closes a scheduled or observed one. */
  minimizeMeetingWorkspace(): void;
  /** Shows the layer again. */
  expandMeetingWorkspace(): void;
  /** The meeting that just ended while its "meeting ended" overlay shows; its page reopens it. */
  endedMeetingId: string | null;
};

/** What the workspace hands to the meeting view it hosts. */
export type WorkspaceViewCallbacks = {
  onStateChange(summary: ActiveMeeting): void;
  onComplete(recordingId: string): void;
  onMinimize(): void;
  onLeave(): void;
  /** Registers the view's leave for `recordingId`; returns the unregistration. */
  onRegisterLeave(recordingId: string, leave: () => Promise<void>): () => void;
};
