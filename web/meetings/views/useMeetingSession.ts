"use client";

// The meeting page's one model: the page's copy of the meeting, the set-up a start uses (with the
// takeover's and the resume dialog's edits), start and stop, the automatic start on opening,
// takeover and read-only, the recording session with its lifecycle, the live viewer, the rows, the
// summary, the report to the workspace and the wake lock. The page's views only read what it
// returns and call its operations.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorDetailText } from "@/api/errors";
import {
  meetingStatus,
  saveAudioSettings,
  type Meeting,
  type MeetingDetail,
} from "@/api/meetingDetail";
import { recordingErrors } from "@/api/recordingErrors";
import type { ServerFrame } from "@/api/speech";
import { useTexts } from "@/i18n/LanguageProvider";
import type { ActiveMeeting } from "../context/workspaceTypes";
import type { AudioChoice } from "../create/AudioSourcePicker";
import { recorderSettingsOf } from "../lifecycle/sessionSettings";
import { useMeetingCopy } from "../lifecycle/useMeetingCopy";
import { useMeetingDone } from "../lifecycle/useMeetingDone";
import { useMeetingLifecycle, type MeetingLifecycle } from "../lifecycle/useMeetingLifecycle";
import { useWakeLock } from "../lifecycle/useWakeLock";
import { captureCodeOf, sessionErrorMessage } from "../recording/errorCodes";
import { recordingTexts } from "../recording/texts";
import { useRecorder, type RecorderHandle } from "../recording/useRecorder";
import type { TranscriptRow } from "../review/TranscriptList";
import { decideAutoStart } from "../setup/autoStart";
import { clearStopRequested, markStopRequested, writeMeetingSetup } from "../setup/meetingSetup";
import { recordingError } from "../stream/codedError";
import { meetingTranscriptRows } from "../stream/transcriptRows";
import { useMeetingSummary } from "../summary/useMeetingSummary";
import type { ViewerRefusal } from "./liveViewerRules";
import { sessionFlags, type SessionFlags } from "./sessionFlags";
import { useStateReport } from "./stateReport";
import { meetingTexts } from "./texts";
import { useLiveViewer, type LiveViewer } from "./useLiveViewer";
import { useSessionSetup } from "./useSessionSetup";

type MeetingSummary = ReturnType<typeof useMeetingSummary>;

/** What the page hands the model. */
export type MeetingSessionInputs = {
  detail: MeetingDetail;
  userId: string;
  reload(): void;
  /** The microphone the creation form opened for this meeting. */
  initialAudioStream?: MediaStream | null;
  /** The page watches the meeting without taking it over, even when the user runs it. */
  observe?: boolean;
  /** The speech server keeps the user out of the meeting. */
  onRefused?(refusal: ViewerRefusal): void;
  /** The workspace that hosts the page hears its state… */
  onStateChange?(summary: ActiveMeeting): void;
  /** …and moves on to the finished meeting. */
  onComplete?(recordingId: string): void;
};

/** The takeover dialog: whether it shows, the audio it moves with, and its two answers. */
export type Takeover = {
  offered: boolean;
  audio: AudioChoice;
  chooseAudio(choice: AudioChoice): void;
  /** Moves the meeting to this tab. */
  move(): Promise<void>;
  /** Stays where the meeting is: this tab only watches. */
  stay(): void;
  /** Offers the move again (from the read-only banner). */
  offer(): void;
};

/** The model of one loaded meeting's page. */
export type MeetingSessionModel = {
  meeting: Meeting;
  flags: SessionFlags;
  recorder: RecorderHandle;
  viewer: LiveViewer;
  lifecycle: MeetingLifecycle;
  summary: MeetingSummary;
  rows: TranscriptRow[];
  takeover: Takeover;
  /** The error shown: the session's, else the last start's. */
  error: string | null;
  /** The capture code (530–537) of the session's error, whose help the page links to. */
  captureErrorCode: number | null;
  /** Counts notes created in the room, so the notes panel reloads. */
  notesVersion: number;
  /** Starts a meeting not started yet; opens the resume dialog for any other. */
  startOrResume(): void;
  /** Sends a note over the live socket that carries the meeting; false when none does. */
  sendLiveNote(content: string, elapsedSeconds: number): boolean;
  /** The meeting's elapsed time as the page knows it, or null. */
  elapsedSeconds: number | null;
};

/** The model of the meeting page over `inputs.detail`. */
export function useMeetingSession(inputs: MeetingSessionInputs): MeetingSessionModel {
  const { detail, userId, reload, initialAudioStream, observe = false } = inputs;
  const { onStateChange, onComplete, onRefused } = inputs;
  const texts = useTexts(meetingTexts);
  const errorTexts = useTexts(recordingTexts);
  const [meeting, changeMeeting] = useMeetingCopy(detail.recording);

  const { setup, audio, audioChoice, chooseAudio, applyResumeEdits, liveSettings, audioSettings } =
    useSessionSetup(meeting, detail.recording);

  const [startError, setStartError] = useState<string | null>(null);
  const [notesVersion, setNotesVersion] = useState(0);
  const [takeoverOffered, setTakeoverOffered] = useState(false);
  const [readOnly, setReadOnly] = useState(false);
  const onSuperseded = useCallback(() => {
    setReadOnly(true);
    reload();
  }, [reload]);
  const onRoomEvent = useCallback((frame: ServerFrame) => {
    if (frame.type === "note_created") setNotesVersion((value) => value + 1);
  }, []);
  // The workspace that hosts the page moves on to the finished meeting; alone, it reloads.
  const complete = useCallback(() => {
    if (onComplete) onComplete(meeting.id);
    else reload();
  }, [onComplete, meeting.id, reload]);
  const meetingDone = useMeetingDone(changeMeeting);
  // The summary is made of the session's rows, so it comes after the session; the session's end
  // reaches it through this reference.
  const summaryRef = useRef<MeetingSummary | null>(null);
  const recorder = useRecorder({
    projectId: meeting.project_id,
    recordingName: meeting.name,
    resumeRecordingId: meeting.id,
    initialElapsedSeconds: meeting.duration_seconds ?? 0,
    audioSourceMode: audio.audioSourceMode,
    audioInputDeviceId: setup.audioInputDeviceId,
    ...recorderSettingsOf(setup, liveSettings),
    initialAudioStream,
    onDone: (_recordingId, autoFinalizedReason) => {
      summaryRef.current?.requestFinal({ endedWithMail: meetingDone.endedWithMail() });
      if (meetingDone.handle(autoFinalizedReason)) return;
      complete();
    },
    // The recorder has told the backend; the page's copy fails the same way.
    onStartError: (code) => changeMeeting({ status: meetingStatus.error, error_code: code }),
    onSuperseded,
    onRoomEvent,
  });

  const saveSettings = useCallback(
    (signal: AbortSignal) => saveAudioSettings(meeting.id, audioSettings, signal),
    [meeting.id, audioSettings],
  );

  const start = useCallback(
    async (resumed: boolean, settingsFirst: boolean, takeover = false) => {
      setStartError(null);
      clearStopRequested(meeting.id);
      writeMeetingSetup(meeting.id, { ...setup, autoStart: false });
      const beforeConnect = settingsFirst
        ? async (signal: AbortSignal) => {
            await saveSettings(signal);
          }
        : undefined;
      try {
        await recorder.start({
          resumed,
          beforeConnect,
          takeover,
          sttContext: liveSettings.sttContext,
        });
      } catch (error) {
        setStartError(errorDetailText(error) ?? texts.startFailed);
      }
    },
    [meeting.id, recorder, setup, liveSettings, saveSettings, texts.startFailed],
  );

  const stop = useCallback(() => {
    markStopRequested(meeting.id);
    writeMeetingSetup(meeting.id, { ...setup, autoStart: false });
    recorder.stop();
  }, [meeting.id, setup, recorder]);

  const lifecycle = useMeetingLifecycle({
    meeting,
    userId,
    recorder,
    setup,
    saveAudioSettings: saveSettings,
    audioSettings,
    applyResumeEdits,
    startSession: (takeover) => start(true, false, takeover),
    stopSession: stop,
    changeMeeting,
    done: meetingDone,
    complete,
  });

  const flags = sessionFlags({
    meeting,
    userId,
    observe,
    recorderState: recorder.state,
    readOnly,
    takeoverOffered,
    endPath: lifecycle.endPath,
  });

  const decided = useRef(false);
  const sessionLive = flags.live;
  useEffect(() => {
    if (decided.current) return;
    decided.current = true;
    const decision = decideAutoStart(meeting, {
      userId,
      startedByPage: false,
      sessionLive,
      observe,
    });
    if (decision === "start") void start(false, true);
    if (decision === "resume") void start(true, false);
    if (decision === "offerTakeover") setTakeoverOffered(true);
  }, [meeting, userId, sessionLive, observe, start]);

  // Another tab holds the meeting: offer to move it here. An older holder cannot hand it over.
  useEffect(() => {
    if (recorder.error === recordingError(recordingErrors.heldElsewhere)) {
      recorder.clearError();
      setTakeoverOffered(true);
    }
    if (recorder.error === recordingError(recordingErrors.holderTooOld)) setReadOnly(true);
  }, [recorder]);

  // A live meeting this tab does not run is followed as any member sees it.
  const viewer = useLiveViewer({
    recordingId: meeting.id,
    follow: flags.viewer,
    observe,
    scheduled: meeting.scheduled === true,
    onSummary: (published) => summaryRef.current?.adopt(published),
    onEnded: (fields) => {
      changeMeeting(fields);
      reload();
    },
    onStarted: () => changeMeeting({ status: meetingStatus.uploading, scheduled: false }),
    onRefused: (refusal) => onRefused?.(refusal),
  });

  const rows = meetingTranscriptRows(
    detail.transcript,
    viewer.rows ?? [...recorder.segments, ...recorder.partialSegments],
    { fold: viewer.rows === null, meetingIsLive: flags.meetingLive },
  );
  const summary = useMeetingSummary({
    meeting,
    rows,
    owner: flags.summaryOwner,
    live: flags.summaryLive,
    recording: recorder.state === "recording",
    elapsedSeconds: recorder.elapsedSeconds,
    sendRoomCommand: recorder.sendRoomCommand,
    setupLanguage: setup.summaryLanguage,
  });
  summaryRef.current = summary;
  useStateReport(onStateChange, {
    meeting,
    state: recorder.state,
    elapsedSeconds: recorder.elapsedSeconds,
    finals: recorder.segments,
    partials: recorder.partialSegments,
    isOperator: flags.operates,
  });
  // A live meeting keeps the screen awake, for the one who runs it and for those who follow it.
  useWakeLock(flags.awake);

  const takeover: Takeover = {
    offered: takeoverOffered,
    audio: audioChoice ?? audio,
    chooseAudio,
    move: async () => {
      await lifecycle.resume(true);
      setTakeoverOffered(false);
      setReadOnly(false);
    },
    stay: () => {
      setTakeoverOffered(false);
      setReadOnly(true);
    },
    offer: () => setTakeoverOffered(true),
  };

  return {
    meeting,
    flags,
    recorder,
    viewer,
    lifecycle,
    summary,
    rows,
    takeover,
    error: recorder.error === null ? startError : sessionErrorMessage(recorder.error, errorTexts),
    captureErrorCode: captureCodeOf(recorder.error),
    notesVersion,
    startOrResume: () =>
      meeting.status === meetingStatus.pending
        ? void start(false, true)
        : lifecycle.resumeDialog.show(),
    sendLiveNote: (content, elapsedSeconds) =>
      (recorder.state === "recording" &&
        recorder.sendRoomCommand({
          type: "note_create",
          content,
          elapsed_seconds: elapsedSeconds,
        })) ||
      viewer.sendNote(content, elapsedSeconds),
    elapsedSeconds: flags.live
      ? recorder.elapsedSeconds
      : (viewer.elapsedSeconds ?? meeting.duration_seconds ?? null),
  };
}
