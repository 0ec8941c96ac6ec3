// What the meeting page says above its content: that another tab runs the meeting (with the offer
// to move it here), the host's pause, resume and absence, the takeover question, the session's
// error (a capture error with a link to its help), how a finished meeting ended, and the lifecycle's notices and dialogs.
import Link from "next/link";
import { captureErrorHelpHref } from "@/lib/routes";
import { Button } from "@/ui/Button";
import { LifecycleNotices } from "../lifecycle/LifecycleNotices";
import type { RecordingTexts } from "../recording/texts";
import { MeetingEndingNotice } from "./MeetingEndingNotice";
import { TakeoverDialog } from "./TakeoverDialog";
import type { MeetingTexts } from "./texts";
import type { MeetingSessionModel } from "./useMeetingSession";

const noticeClass = "rounded-card border border-border bg-surface-muted p-3";

export function SessionNotices({
  session,
  userId,
  texts,
  errorTexts,
}: {
  session: MeetingSessionModel;
  userId: string;
  texts: MeetingTexts;
  errorTexts: RecordingTexts;
}) {
  const { meeting, flags, viewer, takeover, error } = session;
  return (
    <>
      {flags.supersededBanner && (
        <div className={`flex flex-wrap items-center gap-3 ${noticeClass}`}>
          <p>{errorTexts.supersededBanner}</p>
          {flags.moveHereButton && (
            <Button onClick={takeover.offer}>{errorTexts.moveMeetingHere}</Button>
          )}
        </div>
      )}
      {viewer.hostNote !== null && (
        <p aria-live="polite" className={noticeClass}>
          {viewer.hostNote === "paused" ? texts.hostPaused : texts.hostResumed}
        </p>
      )}
      {flags.following && viewer.ownerConnected === false && (
        <p aria-live="polite" className={noticeClass}>
          {texts.hostAway}
        </p>
      )}
      {takeover.offered && (
        <TakeoverDialog
          texts={texts.takeover}
          audio={takeover.audio}
          onAudioChange={takeover.chooseAudio}
          onMove={takeover.move}
          onStay={takeover.stay}
        />
      )}
      {error !== null && (
        <p
          role="alert"
          className="rounded-card border border-danger/40 bg-danger/10 p-3 text-danger"
        >
          {error}
          {session.captureErrorCode !== null && (
            <>
              {" "}
              <Link href={captureErrorHelpHref(session.captureErrorCode)} className="underline">
                {errorTexts.captureHelp}
              </Link>
            </>
          )}
        </p>
      )}
      {/* A session error already says why the meeting failed. */}
      {!flags.live && error === null && (
        <MeetingEndingNotice meeting={meeting} texts={texts} errorTexts={errorTexts} />
      )}
      <LifecycleNotices lifecycle={session.lifecycle} userId={userId} />
    </>
  );
}
