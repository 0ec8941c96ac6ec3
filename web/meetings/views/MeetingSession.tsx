"use client";

// One loaded meeting: hosts its recording session when the user runs it, and shows the transcript
// (stored and live) and the notes. The session's state and rules are in `useMeetingSession`.
import { useTexts } from "@/i18n/LanguageProvider";
import { recordingTexts } from "../recording/texts";
import { TranscriptPanel } from "../review/TranscriptPanel";
import { SummaryPanel } from "../summary/SummaryPanel";
import { MeetingNotes } from "./MeetingNotes";
import { SessionHeader } from "./SessionHeader";
import { SessionNotices } from "./SessionNotices";
import { meetingTexts } from "./texts";
import { useMeetingSession, type MeetingSessionInputs } from "./useMeetingSession";

/** The page's content once the meeting is loaded. */
export function MeetingSession(inputs: MeetingSessionInputs) {
  const texts = useTexts(meetingTexts);
  const errorTexts = useTexts(recordingTexts);
  const session = useMeetingSession(inputs);
  const { detail } = inputs;
  const { meeting, flags } = session;
  return (
    <div className="flex min-h-full flex-col gap-4 p-4 lg:p-6">
      <SessionHeader session={session} texts={texts} onChanged={inputs.reload} />
      <SessionNotices
        session={session}
        userId={inputs.userId}
        texts={texts}
        errorTexts={errorTexts}
      />
      <SummaryPanel
        summary={session.summary}
        canGenerate={flags.manages}
        showSwitch={flags.summarySwitch}
      />
      <div className="grid gap-6 lg:grid-cols-[2fr_1fr]">
        <TranscriptPanel detail={detail} meeting={meeting} rows={session.rows} />
        <MeetingNotes
          recordingId={meeting.id}
          initialNotes={detail.notes}
          liveNotes={session.viewer.notes}
          version={session.notesVersion}
          elapsedSeconds={session.elapsedSeconds}
          sendLive={session.sendLiveNote}
          texts={texts}
        />
      </div>
    </div>
  );
}
