"use client";

// One loaded meeting: hosts its recording session when the user runs it, and shows the transcript
// (stored and live) and the notes.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { errorDetailText } from "@/api/errors";
import { saveAudioSettings, type MeetingDetail } from "@/api/meetingDetail";
import type { ServerFrame } from "@/api/speech";
import { useTexts } from "@/i18n/LanguageProvider";
import { Button } from "@/ui/Button";
import { recordingError, sessionErrorMessage } from "../recording/errorCodes";
import { recordingTexts } from "../recording/texts";
import { useRecorder } from "../recording/useRecorder";
import { decideAutoStart, meetingOperatorId } from "../setup/autoStart";
import {
  clearStopRequested,
  markStopRequested,
  readMeetingSetup,
  writeMeetingSetup,
  type MeetingSetup,
} from "../setup/meetingSetup";
import { defaultSpeechLanguages } from "../setup/speechLanguages";
import { formatClock } from "../stream/rowDisplay";
import { meetingTranscriptRows } from "../stream/transcriptRows";
import { LifecycleNotices } from "../lifecycle/LifecycleNotices";
import { useMeetingCopy } from "../lifecycle/useMeetingCopy";
import { useMeetingDone } from "../lifecycle/useMeetingDone";
import { useMeetingLifecycle } from "../lifecycle/useMeetingLifecycle";
import { editedSetup, type ResumeEdits } from "../lifecycle/resumeEdits";
import { audioSettingsOf, liveSettingsOf, recorderSettingsOf } from "../lifecycle/sessionSettings";
import { readEndpointTuning } from "../setup/endpointTuning";
import { resumesEnded } from "../lifecycle/resumeFlow";
import { useWakeLock } from "../lifecycle/useWakeLock";
import type { AudioChoice } from "../create/AudioSourcePicker";
import { useStateReport } from "../workspace/stateReport";
import type { WorkspaceViewCallbacks } from "../workspace/workspaceTypes";
import { TranscriptPanel } from "../review/TranscriptPanel";
import { MeetingMenu } from "../actions/MeetingMenu";
import { SummaryPanel } from "../summary/SummaryPanel";
import { useMeetingSummary } from "../summary/useMeetingSummary";
import { MeetingNotes } from "./MeetingNotes";
import { followsLiveMeeting, opensViewer, type ViewerRefusal } from "./liveViewerRules";
import { MeetingEndingNotice } from "./MeetingEndingNotice";
import { shownStateLabel } from "./meetingFailure";
import { useLiveViewer } from "./useLiveViewer";
import { RecordingLevel } from "./RecordingLevel";
import { meetingTexts } from "./texts";
import { TakeoverDialog } from "./TakeoverDialog";

/** The set-up a start uses: the one saved for the meeting, else the defaults. */
function startSetup(recordingId: string): Omit<MeetingSetup, "savedAt"> {
  return (
    readMeetingSetup(recordingId) ?? {
      autoStart: false,
      audioSourceMode: "input_only",
      speechLanguages: [...defaultSpeechLanguages],
      enableTranslation: false,
      translationMode: "one_way",
      ttsEnabled: false,
    }
  );
}

const liveStates = new Set(["connecting", "recording", "paused", "finalizing"]);

/** The page's content once the meeting is loaded. */
export function MeetingSession({
  detail,
  userId,
  reload,
  initialAudioStream,
  observe = false,
  onStateChange,
  onComplete,
  onRefused,
}: {
  detail: MeetingDetail;
  userId: string;
  reload(): void;
  /** The microphone the creation form opened for this meeting. */
  initialAudioStream?: MediaStream | null;
  /** The page watches the meeting without taking it over, even when the user runs it. */
  observe?: boolean;
  /** The speech server keeps the user out of the meeting. */
  onRefused?(refusal: ViewerRefusal): void;
} & Partial<Pick<WorkspaceViewCallbacks, "onStateChange" | "onComplete">>) {
  const texts = useTexts(meetingTexts);
  const errorTexts = useTexts(recordingTexts);
  const [meeting, changeMeeting] = useMeetingCopy(detail.recording);
  // The takeover dialog's audio choice, once the user made one, replaces the saved one.
  const [audioChoice, setAudioChoice] = useState<AudioChoice | null>(null);
  // The resume dialog's audio and languages replace the saved ones, and an earlier audio choice.
  const [resumeEdits, setResumeEdits] = useState<ResumeEdits | null>(null);
  const applyResumeEdits = useCallback((edits: ResumeEdits) => {
    setAudioChoice(null);
    setResumeEdits(edits);
  }, []);
  const setup = useMemo(() => {
    const saved = editedSetup(startSetup(meeting.id), resumeEdits);
    if (audioChoice === null) return saved;
    const { audioSourceMode, audioInputDeviceId, audioInputDeviceLabel } = audioChoice;
    return {
      ...saved,
      audioSourceMode,
      audioInputDeviceId: audioInputDeviceId || undefined,
      audioInputDeviceLabel: audioInputDeviceId ? audioInputDeviceLabel : undefined,
    };
  }, [meeting.id, audioChoice, resumeEdits]);
  const liveSettings = useMemo(
    () => liveSettingsOf(meeting.stt_context, readEndpointTuning()),
    [meeting.stt_context],
  );
  const audioSettings = useMemo(() => audioSettingsOf(setup, liveSettings), [setup, liveSettings]);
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
  const recorder = useRecorder({
    projectId: meeting.project_id,
    recordingName: meeting.name,
    resumeRecordingId: meeting.id,
    initialElapsedSeconds: meeting.duration_seconds ?? 0,
    audioSourceMode:
      setup.audioSourceMode === "input_plus_shared" ? "input_plus_shared" : "input_only",
    audioInputDeviceId: setup.audioInputDeviceId,
    ...recorderSettingsOf(setup, liveSettings),
    initialAudioStream,
    onDone: (_recordingId, autoFinalizedReason) => {
      summary.requestFinal({ endedWithMail: meetingDone.endedWithMail() });
      if (meetingDone.handle(autoFinalizedReason)) return;
      complete();
    },
    // The recorder has told the backend; the page's copy fails the same way.
    onStartError: (code) => changeMeeting({ status: "error", error_code: code }),
    onSuperseded,
    onRoomEvent,
  });
  const live = liveStates.has(recorder.state);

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

  const decided = useRef(false);
  useEffect(() => {
    if (decided.current) return;
    decided.current = true;
    const decision = decideAutoStart(meeting, {
      userId,
      startedByPage: false,
      sessionLive: live,
      observe,
    });
    if (decision === "start") void start(false, true);
    if (decision === "resume") void start(true, false);
    if (decision === "offerTakeover") setTakeoverOffered(true);
  }, [meeting, userId, live, observe, start]);

  // Another tab holds the meeting: offer to move it here. An older holder cannot hand it over.
  useEffect(() => {
    if (recorder.error === recordingError(602)) {
      recorder.clearError();
      setTakeoverOffered(true);
    }
    if (recorder.error === recordingError(603)) setReadOnly(true);
  }, [recorder]);

  const takeOver = async () => {
    await lifecycle.resume(true);
    setTakeoverOffered(false);
    setReadOnly(false);
  };

  const stop = () => {
    markStopRequested(meeting.id);
    writeMeetingSetup(meeting.id, { ...setup, autoStart: false });
    recorder.stop();
  };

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

  // A live meeting this tab does not run is followed as any member sees it.
  const followFacts = {
    status: meeting.status,
    operates: meetingOperatorId(meeting) === userId && !observe,
    readOnly,
    sessionLive: live,
  };
  const following = followsLiveMeeting(followFacts);
  const viewer = useLiveViewer({
    recordingId: meeting.id,
    follow: opensViewer({ ...followFacts, scheduled: meeting.scheduled === true }),
    observe,
    scheduled: meeting.scheduled === true,
    onSummary: (published) => summary.adopt(published),
    onEnded: (fields) => {
      changeMeeting(fields);
      reload();
    },
    onStarted: () => changeMeeting({ status: "uploading", scheduled: false }),
    onRefused: (refusal) => onRefused?.(refusal),
  });

  const rows = meetingTranscriptRows(
    detail.transcript,
    viewer.rows ?? [...recorder.segments, ...recorder.partialSegments],
    { fold: viewer.rows === null, meetingIsLive: live || meeting.status === "uploading" },
  );
  // Watching a meeting one runs shows it as anyone else sees it, without its controls.
  const operates = meetingOperatorId(meeting) === userId && !observe;
  const manages = operates || meeting.created_by === userId;
  const summary = useMeetingSummary({
    meeting,
    rows,
    owner: operates && !readOnly,
    live: recorder.state === "recording" || recorder.state === "paused",
    recording: recorder.state === "recording",
    elapsedSeconds: recorder.elapsedSeconds,
    sendRoomCommand: recorder.sendRoomCommand,
    setupLanguage: setup.summaryLanguage,
  });
  useStateReport(onStateChange, {
    meeting,
    state: recorder.state,
    elapsedSeconds: recorder.elapsedSeconds,
    finals: recorder.segments,
    partials: recorder.partialSegments,
    isOperator: operates,
  });
  const finished = meeting.status === "done" || meeting.status === "error";
  // A live meeting keeps the screen awake, for the one who runs it and for those who follow it.
  useWakeLock(live || following);
  const shownState = shownStateLabel({ live, recorderState: recorder.state, meeting });
  const error =
    recorder.error === null ? startError : sessionErrorMessage(recorder.error, errorTexts);

  return (
    <div className="flex min-h-full flex-col gap-4 p-4 lg:p-6">
      <header className="flex flex-wrap items-center gap-3">
        <h1 className="font-display text-title font-semibold">{meeting.name}</h1>
        <span role="status" className="rounded-control bg-surface-muted px-2 py-1 text-caption">
          {texts.states[shownState]}
        </span>
        {recorder.state === "recording" && <RecordingLevel levels={recorder.audioLevels} />}
        {live && (
          <span aria-label={texts.elapsed} className="tabular-nums text-muted">
            {formatClock(recorder.elapsedSeconds)}
          </span>
        )}
        {following && viewer.elapsedSeconds !== null && (
          <span aria-label={texts.elapsed} className="tabular-nums text-muted">
            {formatClock(viewer.elapsedSeconds)}
          </span>
        )}
        <div className="ml-auto flex gap-2">
          {operates &&
            (!finished || meeting.scheduled === true || resumesEnded(meeting)) &&
            !live &&
            !readOnly &&
            !takeoverOffered && (
              <Button
                variant="primary"
                onClick={() =>
                  meeting.status === "pending"
                    ? void start(false, true)
                    : lifecycle.resumeDialog.show()
                }
              >
                {meeting.status === "pending" ? texts.start : texts.resume}
              </Button>
            )}
          {recorder.state === "recording" && (
            <Button onClick={recorder.pause}>{texts.pause}</Button>
          )}
          {recorder.state === "paused" && (
            <Button variant="primary" onClick={() => void recorder.resume()}>
              {texts.resume}
            </Button>
          )}
          {lifecycle.endPath !== "none" && (
            <Button variant="danger" onClick={lifecycle.requestEnd}>
              {texts.end}
            </Button>
          )}
          <MeetingMenu
            meeting={meeting}
            live={live || meeting.status === "uploading"}
            canManage={manages}
            onChanged={reload}
          />
        </div>
      </header>
      {readOnly && !live && (
        <div className="flex flex-wrap items-center gap-3 rounded-card border border-border bg-surface-muted p-3">
          <p>{errorTexts.supersededBanner}</p>
          {operates && !finished && (
            <Button onClick={() => setTakeoverOffered(true)}>{errorTexts.moveMeetingHere}</Button>
          )}
        </div>
      )}
      {viewer.hostNote !== null && (
        <p aria-live="polite" className="rounded-card border border-border bg-surface-muted p-3">
          {viewer.hostNote === "paused" ? texts.hostPaused : texts.hostResumed}
        </p>
      )}
      {following && viewer.ownerConnected === false && (
        <p aria-live="polite" className="rounded-card border border-border bg-surface-muted p-3">
          {texts.hostAway}
        </p>
      )}
      {takeoverOffered && (
        <TakeoverDialog
          texts={texts.takeover}
          audio={
            audioChoice ?? {
              audioSourceMode:
                setup.audioSourceMode === "input_plus_shared" ? "input_plus_shared" : "input_only",
              audioInputDeviceId: setup.audioInputDeviceId ?? "",
              audioInputDeviceLabel: "",
            }
          }
          onAudioChange={setAudioChoice}
          onMove={takeOver}
          onStay={() => {
            setTakeoverOffered(false);
            setReadOnly(true);
          }}
        />
      )}
      {error !== null && (
        <p
          role="alert"
          className="rounded-card border border-danger/40 bg-danger/10 p-3 text-danger"
        >
          {error}
        </p>
      )}
      {/* A session error already says why the meeting failed. */}
      {!live && error === null && (
        <MeetingEndingNotice meeting={meeting} texts={texts} errorTexts={errorTexts} />
      )}
      <LifecycleNotices lifecycle={lifecycle} userId={userId} />
      <SummaryPanel
        summary={summary}
        canGenerate={manages}
        showSwitch={operates && !finished && meeting.audio_source_mode !== "file_upload"}
      />
      <div className="grid gap-6 lg:grid-cols-[2fr_1fr]">
        <section aria-labelledby="meeting-transcript">
          <h2 id="meeting-transcript" className="mb-2 font-semibold">
            {texts.transcript}
          </h2>
          <TranscriptPanel detail={detail} meeting={meeting} rows={rows} texts={texts} />
        </section>
        <MeetingNotes
          recordingId={meeting.id}
          initialNotes={detail.notes}
          liveNotes={viewer.notes}
          version={notesVersion}
          elapsedSeconds={
            live
              ? recorder.elapsedSeconds
              : (viewer.elapsedSeconds ?? meeting.duration_seconds ?? null)
          }
          sendLive={(content, elapsed) =>
            (recorder.state === "recording" &&
              recorder.sendRoomCommand({
                type: "note_create",
                content,
                elapsed_seconds: elapsed,
              })) ||
            viewer.sendNote(content, elapsed)
          }
          texts={texts}
        />
      </div>
    </div>
  );
}
