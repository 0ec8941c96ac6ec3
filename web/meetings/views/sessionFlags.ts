// What the meeting page lets its user do and what it shows, from the meeting, the user and the
// session: who runs or manages the meeting, whether it is live here or followed, the state it names
// and which controls, banners and panels show.
import { isFinishedStatus, meetingStatus, type Meeting } from "@/api/meetingDetail";
import type { EndPath } from "../lifecycle/endFlow";
import { resumesEnded } from "../lifecycle/resumeFlow";
import type { RecorderState } from "../recording/recorderTypes";
import { meetingOperatorId } from "../setup/autoStart";
import { followsLiveMeeting, opensViewer } from "./liveViewerRules";
import { shownStateLabel, type MeetingStateLabel } from "./meetingFailure";

/** What the flags are made of. */
export type SessionFacts = {
  meeting: Meeting;
  userId: string;
  /** The page watches the meeting without taking it over. */
  observe: boolean;
  recorderState: RecorderState;
  /** The tab chose not to take the meeting over, or another tab superseded it. */
  readOnly: boolean;
  /** The takeover dialog shows. */
  takeoverOffered: boolean;
  endPath: EndPath;
};

/** What the page does and shows. */
export type SessionFlags = {
  /** The user runs the meeting here (watching a meeting one runs shows it as anyone sees it). */
  operates: boolean;
  /** The user runs or created the meeting: the menu's changes and the summary are theirs. */
  manages: boolean;
  finished: boolean;
  /** This tab's session runs. */
  live: boolean;
  /** A live meeting this tab does not run, followed over the viewer socket. */
  following: boolean;
  /** The viewer socket is open. */
  viewer: boolean;
  /** The meeting counts as live for its rows and its menu. */
  meetingLive: boolean;
  /** The screen stays awake. */
  awake: boolean;
  shownState: MeetingStateLabel;
  /** Whose clock the header shows: the session's, the viewer's, or none. */
  clock: "session" | "viewer" | null;
  /** The level meter shows. */
  level: boolean;
  /** The button that starts or resumes the meeting, or none. */
  startButton: "start" | "resume" | null;
  pauseButton: boolean;
  /** The button that resumes a paused session. */
  continueButton: boolean;
  endButton: boolean;
  /** "Another tab or device took the meeting over" shows… */
  supersededBanner: boolean;
  /** …with the offer to move the meeting here. */
  moveHereButton: boolean;
  /** The summary is written by this tab's session. */
  summaryOwner: boolean;
  /** The summary follows a running session. */
  summaryLive: boolean;
  /** The automatic summary's switch shows. */
  summarySwitch: boolean;
};

const liveStates = new Set<RecorderState>(["connecting", "recording", "paused", "finalizing"]);

/** The flags of `facts`. */
export function sessionFlags(facts: SessionFacts): SessionFlags {
  const { meeting, recorderState, readOnly } = facts;
  const operates = meetingOperatorId(meeting) === facts.userId && !facts.observe;
  const finished = isFinishedStatus(meeting.status);
  const live = liveStates.has(recorderState);
  const scheduled = meeting.scheduled === true;
  const followFacts = { status: meeting.status, operates, readOnly, sessionLive: live };
  const following = followsLiveMeeting(followFacts);
  // A meeting made from an audio file is transcribed by the server and never records live.
  const fromFile = meeting.audio_source_mode === "file_upload";
  const startable = !fromFile && (!finished || scheduled || resumesEnded(meeting));
  const canStart = operates && startable && !live && !readOnly && !facts.takeoverOffered;
  return {
    operates,
    manages: operates || meeting.created_by === facts.userId,
    finished,
    live,
    following,
    viewer: opensViewer({ ...followFacts, scheduled }),
    meetingLive: live || meeting.status === meetingStatus.uploading,
    awake: live || following,
    shownState: shownStateLabel({ live, recorderState, meeting }),
    clock: live ? "session" : following ? "viewer" : null,
    level: recorderState === "recording",
    startButton: canStart ? (meeting.status === meetingStatus.pending ? "start" : "resume") : null,
    pauseButton: recorderState === "recording",
    continueButton: recorderState === "paused",
    endButton: facts.endPath !== "none",
    supersededBanner: readOnly && !live,
    moveHereButton: readOnly && !live && operates && !finished,
    summaryOwner: operates && !readOnly,
    summaryLive: recorderState === "recording" || recorderState === "paused",
    summarySwitch: operates && !finished && !fromFile,
  };
}
