"use client";

// What the meeting page shows of its resume and end: the other live meeting that refused a
// resume, the last failure, and the resume, end, confirmation and paused dialogs.
import { useTexts } from "@/i18n/LanguageProvider";
import { ActiveMeetingNotice } from "../create/ActiveMeetingNotice";
import { ConfirmEndDialog } from "./ConfirmEndDialog";
import { EndMeetingDialog } from "./EndMeetingDialog";
import { MeetingPausedDialog } from "./MeetingPausedDialog";
import { ResumeMeetingDialog } from "./ResumeMeetingDialog";
import { lifecycleTexts } from "./texts";
import type { MeetingLifecycle } from "./useMeetingLifecycle";

/** The notices and dialogs of `lifecycle` for user `userId`. */
export function LifecycleNotices({
  lifecycle,
  userId,
}: {
  lifecycle: MeetingLifecycle;
  userId: string;
}) {
  const texts = useTexts(lifecycleTexts);
  const { dialog, done, resumeDialog } = lifecycle;
  return (
    <>
      {lifecycle.blockedBy !== null && (
        <ActiveMeetingNotice meeting={lifecycle.blockedBy} userId={userId} action="resume" />
      )}
      {lifecycle.error !== null && (
        <p
          role="alert"
          className="rounded-card border border-danger/40 bg-danger/10 p-3 text-danger"
        >
          {lifecycle.error}
        </p>
      )}
      {resumeDialog.initial !== null && (
        <ResumeMeetingDialog
          recordingId={resumeDialog.recordingId}
          initial={resumeDialog.initial}
          onConfirm={resumeDialog.confirm}
          onCancel={resumeDialog.close}
        />
      )}
      {dialog === "endDialog" && (
        <EndMeetingDialog
          texts={texts.endDialog}
          onEnd={lifecycle.endWithDialog}
          onCancel={lifecycle.closeDialog}
        />
      )}
      {(dialog === "forceEnd" || dialog === "endScheduled") && (
        <ConfirmEndDialog
          texts={texts.confirmEnd}
          closeLabel={texts.endDialog.close}
          failedText={texts.endFailed}
          onConfirm={lifecycle.endConfirmed}
          onCancel={lifecycle.closeDialog}
        />
      )}
      {done.paused && (
        <MeetingPausedDialog
          texts={texts.paused}
          closeLabel={texts.endDialog.close}
          failedText={texts.resumeFailed}
          onEnd={() => {
            done.closePaused();
            lifecycle.complete();
          }}
          onContinue={() => lifecycle.resume()}
          onContinued={done.closePaused}
        />
      )}
    </>
  );
}
