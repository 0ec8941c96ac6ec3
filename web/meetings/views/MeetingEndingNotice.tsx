// Says how a finished meeting ended: the error it failed with and why the system ended it.
import type { Meeting } from "@/api/meetingDetail";
import { codeMessage } from "../recording/errorCodes";
import type { RecordingTexts } from "../recording/texts";
import { meetingEnding } from "./meetingFailure";
import type { MeetingTexts } from "./texts";

export function MeetingEndingNotice({
  meeting,
  texts,
  errorTexts,
}: {
  meeting: Meeting;
  texts: MeetingTexts;
  errorTexts: RecordingTexts;
}) {
  const ending = meetingEnding(meeting);
  if (ending === null) return null;
  return (
    <section
      aria-label={texts.ending.title}
      className="rounded-card border border-border bg-surface-muted p-3"
    >
      {ending.code !== null && (
        <p className="text-danger">{codeMessage(ending.code, errorTexts)}</p>
      )}
      {ending.reason !== null && <p>{texts.ending.reasons[ending.reason]}</p>}
    </section>
  );
}
