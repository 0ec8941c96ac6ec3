"use client";

// The meeting page's resume and end, tying the decisions of `resumeFlow` and `endFlow` to the
// page's session, its copy of the meeting and the backend.
import { useCallback, useState } from "react";
import {
  addMeetingNote,
  meetingStatus,
  type AudioSettings,
  type Meeting,
} from "@/api/meetingDetail";
import {
  endScheduledMeeting,
  fetchMyActiveMeeting,
  forceEndMeeting,
  resumeMeetingWithSetup,
  resumeScheduledMeeting,
  type ActiveMeeting,
} from "@/api/meetingLifecycle";
import { mailSummary } from "@/api/meetingSummary";
import { recordingErrors } from "@/api/recordingErrors";
import { useTexts } from "@/i18n/LanguageProvider";
import { codeMessage } from "../recording/errorCodes";
import { recordingTexts } from "../recording/texts";
import type { RecorderHandle } from "../recording/useRecorder";
import { meetingOperatorId } from "../setup/autoStart";
import { writeMeetingSetup, type MeetingSetup } from "../setup/meetingSetup";
import { chooseEndPath, runSessionEnd, type EndPath, type EndRequest } from "./endFlow";
import { lifecycleErrorText } from "./lifecycleErrors";
import { resumeSettingsCall, type ResumeEdits } from "./resumeEdits";
import { runResume } from "./resumeFlow";
import { lifecycleTexts } from "./texts";
import type { MeetingDone } from "./useMeetingDone";
import { useResumeDialog, type ResumeDialog } from "./useResumeDialog";

/** What the page gives the lifecycle. */
export type LifecycleInputs = {
  meeting: Meeting;
  userId: string;
  recorder: Pick<RecorderHandle, "state" | "elapsedSeconds">;
  setup: Omit<MeetingSetup, "savedAt">;
  /** Saves the audio and language settings on the backend. */
  saveAudioSettings(signal: AbortSignal): Promise<unknown>;
  /** What `saveAudioSettings` saves, for a resume that sends it with edited details. */
  audioSettings: AudioSettings;
  /** Takes the resume dialog's audio and languages into the page's set-up. */
  applyResumeEdits(edits: ResumeEdits): void;
  /** Starts the session as a resume (a takeover when asked). */
  startSession(takeover: boolean): Promise<void>;
  /** Marks the stop request and stops the session. */
  stopSession(): void;
  changeMeeting(fields: Partial<Meeting>): void;
  done: MeetingDone;
  /** Hands the ended meeting on as completed. */
  complete(): void;
};

/** The confirmation or dialog open, if any. */
export type LifecycleDialog = "endDialog" | "forceEnd" | "endScheduled" | null;

/** The page's resume and end, and what they show. */
export type MeetingLifecycle = {
  /**
   * Resumes (or moves, with `takeover`); with the resume dialog's `edits`, saves them (the page's
   * set-up holds their audio already). Answers the failure text, or null.
   */
  resume(takeover?: boolean, edits?: ResumeEdits): Promise<string | null>;
  /** The "Resume meeting" dialog that the page's Resume opens. */
  resumeDialog: ResumeDialog;
  /** The way "End meeting" takes now; "none" hides it. */
  endPath: EndPath;
  requestEnd(): void;
  dialog: LifecycleDialog;
  closeDialog(): void;
  /** Ends through the session with the end dialog's note and mail. */
  endWithDialog(request: EndRequest): Promise<string | null>;
  /** Ends after the confirmation, by force or as a scheduled meeting that never started. */
  endConfirmed(): Promise<string | null>;
  /** The other live meeting that refused the last resume. */
  blockedBy: ActiveMeeting | null;
  error: string | null;
  done: MeetingDone;
  complete(): void;
};

/** Resume and end of the meeting page. */
export function useMeetingLifecycle(inputs: LifecycleInputs): MeetingLifecycle {
  const { meeting, userId, recorder, setup, changeMeeting, done, complete } = inputs;
  const { saveAudioSettings, audioSettings, applyResumeEdits, startSession, stopSession } = inputs;
  const texts = useTexts(lifecycleTexts);
  const errorTexts = useTexts(recordingTexts);
  const [dialog, setDialog] = useState<LifecycleDialog>(null);
  const [blockedBy, setBlockedBy] = useState<ActiveMeeting | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [endUnconfirmed, setEndUnconfirmed] = useState(false);

  const resume = useCallback(
    async (takeover = false, edits?: ResumeEdits) => {
      setError(null);
      setBlockedBy(null);
      const call = edits ? resumeSettingsCall(meeting, edits, audioSettings) : null;
      try {
        const outcome = await runResume(
          { id: meeting.id, scheduled: edits ? edits.form.scheduled : meeting.scheduled },
          {
            fetchActiveMeeting: fetchMyActiveMeeting,
            saveSettings: async () => {
              if (call?.kind === "resumeSetup") {
                changeMeeting(await resumeMeetingWithSetup(meeting.id, call.form));
              } else {
                await saveAudioSettings(new AbortController().signal);
              }
            },
            saveSetup: () => writeMeetingSetup(meeting.id, { ...setup, autoStart: false }),
            resumeScheduled: () => resumeScheduledMeeting(meeting.id),
            // A meeting that goes live again carries no failure of an earlier run.
            markLive: () =>
              changeMeeting({
                status: meetingStatus.uploading,
                live_operator_id: userId,
                error_code: null,
                error_message: null,
                auto_finalized_reason: null,
              }),
            startSession,
          },
          { takeover },
        );
        if (outcome.kind === "refused") {
          setBlockedBy(outcome.meeting);
          return codeMessage(recordingErrors.meetingInProgress, errorTexts);
        }
        if (outcome.kind === "rearmed") changeMeeting(outcome.meeting);
        return null;
      } catch (failure) {
        const text = lifecycleErrorText(failure, texts.resumeFailed, errorTexts);
        setError(text);
        return text;
      }
    },
    [
      meeting,
      userId,
      setup,
      saveAudioSettings,
      audioSettings,
      startSession,
      changeMeeting,
      texts,
      errorTexts,
    ],
  );

  const refusal = codeMessage(recordingErrors.meetingInProgress, errorTexts);
  const resumeDialog = useResumeDialog({
    meeting,
    setup,
    // A refusal names the other meeting on the page, with its link, so the dialog closes for it.
    resume: useCallback(
      async (edits: ResumeEdits) => {
        const failure = await resume(false, edits);
        return failure === refusal ? null : failure;
      },
      [resume, refusal],
    ),
    apply: applyResumeEdits,
  });

  const path = chooseEndPath(recorder.state, meeting, endUnconfirmed);
  // Closing a scheduled meeting is for the one who runs it; a session's end is its own.
  const endPath = path === "endScheduled" && meetingOperatorId(meeting) !== userId ? "none" : path;

  const requestEnd = useCallback(() => {
    setError(null);
    if (endPath !== "none") setDialog(endPath);
  }, [endPath]);

  const endWithDialog = useCallback(
    async (request: EndRequest) => {
      try {
        const outcome = await runSessionEnd(request, {
          saveNote: async (content) => {
            await addMeetingNote(meeting.id, content, recorder.elapsedSeconds);
          },
          requestSummaryMail: async (guests, templateId) => {
            await mailSummary(meeting.id, {
              guests,
              template_id: templateId,
              wait_for_summary: true,
            });
            done.markEndedWithMail();
          },
          stop: () => {
            setDialog(null);
            stopSession();
          },
          waitForDone: () => done.signal.wait(),
        });
        if (outcome === "unconfirmed") {
          setEndUnconfirmed(true);
          setError(texts.endNotConfirmed);
        }
        return null;
      } catch (failure) {
        return lifecycleErrorText(failure, texts.endFailed, errorTexts);
      }
    },
    [meeting.id, recorder.elapsedSeconds, stopSession, done, texts, errorTexts],
  );

  const endConfirmed = useCallback(async () => {
    try {
      let ended: Meeting;
      if (dialog === "forceEnd") {
        stopSession();
        ended = await forceEndMeeting(meeting.id);
      } else {
        ended = await endScheduledMeeting(meeting.id);
      }
      changeMeeting(ended);
      setDialog(null);
      complete();
      return null;
    } catch (failure) {
      return lifecycleErrorText(failure, texts.endFailed, errorTexts);
    }
  }, [dialog, meeting.id, stopSession, changeMeeting, complete, texts, errorTexts]);

  const closeDialog = useCallback(() => setDialog(null), []);

  return {
    resume,
    resumeDialog,
    endPath,
    requestEnd,
    dialog,
    closeDialog,
    endWithDialog,
    endConfirmed,
    blockedBy,
    error,
    done,
    complete,
  };
}
