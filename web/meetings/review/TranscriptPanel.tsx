"use client";

// The meeting page's transcript: a finished meeting's paged view, or the stored and live rows of
// a meeting that is not finished; either way with important marks and the speakers' names.
import { useEffect, useState } from "react";
import type { MeetingDetail } from "@/api/meetingDetail";
import { useTexts } from "@/i18n/LanguageProvider";
import { TranscriptList, type TranscriptRow } from "../views/TranscriptList";
import type { MeetingTexts } from "../views/texts";
import { FinishedTranscript } from "./FinishedTranscript";
import { ImportantToggle } from "./ImportantToggle";
import { PendingMarks } from "./importantMarks";
import { isFinished } from "./meetingLoad";
import { SpeakerLabelsEditor } from "./SpeakerLabelsEditor";
import { speakerOptions } from "./speakers";
import { reviewTexts } from "./texts";
import { useImportantMarks } from "./useImportantMarks";

export function TranscriptPanel({
  detail,
  rows,
  texts,
}: {
  detail: MeetingDetail;
  /** The stored and live rows of a meeting that is not finished. */
  rows: TranscriptRow[];
  texts: MeetingTexts;
}) {
  const reviewText = useTexts(reviewTexts);
  const meeting = detail.recording;
  const finished = isFinished(meeting);
  const [labels, setLabels] = useState<Record<string, string>>(meeting.speaker_labels ?? {});
  useEffect(() => setLabels(meeting.speaker_labels ?? {}), [meeting]);
  // Marks set on live rows wait here, so they still reach their rows once the meeting is over.
  const [pending] = useState(() => new PendingMarks());
  const marks = useImportantMarks(meeting.id, detail.transcript, pending);
  const speakers = speakerOptions(finished, detail.transcript_speakers, rows, labels);

  return (
    <div className="flex flex-col gap-3">
      <div className="flex justify-end">
        <SpeakerLabelsEditor
          recordingId={meeting.id}
          speakers={speakers.map((option) => option.speaker)}
          labels={labels}
          onSaved={setLabels}
          texts={reviewText}
        />
      </div>
      {finished ? (
        <FinishedTranscript
          detail={detail}
          speakers={speakers}
          labels={labels}
          pending={pending}
          meetingTexts={texts}
        />
      ) : (
        <>
          {marks.failure !== null && (
            <p role="alert" className="text-danger">
              {marks.failure.detail ?? reviewText.importantFailed}
            </p>
          )}
          <TranscriptList
            rows={rows}
            speakerLabels={labels}
            texts={texts}
            rowActions={(row) => (
              <ImportantToggle
                marked={marks.isImportant(row)}
                onToggle={() => marks.toggle(row)}
                label={reviewText.important}
              />
            )}
          />
        </>
      )}
    </div>
  );
}
