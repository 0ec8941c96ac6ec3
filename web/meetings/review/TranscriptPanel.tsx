"use client";

// The meeting page's transcript: a finished meeting's paged view, or the stored and live rows of
// a meeting that is not finished; either way with important marks and the speakers' names.
import { useEffect, useMemo, useState } from "react";
import type { Meeting, MeetingDetail } from "@/api/meetingDetail";
import { useTexts } from "@/i18n/LanguageProvider";
import { FinishedTranscript } from "./FinishedTranscript";
import { ImportantToggle } from "./ImportantToggle";
import { PendingMarks } from "./importantMarks";
import { isFinished } from "./meetingLoad";
import { SpeakerLabelsEditor } from "./SpeakerLabelsEditor";
import { speakerOptions } from "./speakers";
import { reviewTexts } from "./texts";
import { TranscriptList, type TranscriptRow } from "./TranscriptList";
import { useImportantMarks } from "./useImportantMarks";

export function TranscriptPanel({
  detail,
  meeting,
  rows,
}: {
  detail: MeetingDetail;
  /** The page's copy of the meeting, which a resume turns live again after the detail loaded. */
  meeting: Meeting;
  /** The stored and live rows of a meeting that is not finished. */
  rows: TranscriptRow[];
}) {
  const reviewText = useTexts(reviewTexts);
  const finished = isFinished(meeting);
  const stored = detail.recording;
  const [labels, setLabels] = useState<Record<string, string>>(stored.speaker_labels ?? {});
  useEffect(() => setLabels(stored.speaker_labels ?? {}), [stored]);
  // Marks set on live rows wait in the meeting's session storage until their stored rows arrive.
  const pending = useMemo(() => new PendingMarks(meeting.id), [meeting.id]);
  const marks = useImportantMarks(meeting.id, detail.transcript, pending);
  // The server lists a finished meeting's speakers in a detail loaded once it was over.
  const speakers = speakerOptions(
    finished && isFinished(stored),
    detail.transcript_speakers,
    rows,
    labels,
  );

  return (
    <section aria-labelledby="meeting-transcript">
      <h2 id="meeting-transcript" className="mb-2 font-semibold">
        {reviewText.transcript}
      </h2>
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
              texts={reviewText}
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
    </section>
  );
}
