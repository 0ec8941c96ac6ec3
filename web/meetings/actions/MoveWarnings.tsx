"use client";

// What a move takes away: access of members who cannot see the destination, and the meeting's
// documents from the source project, on which an existing summary depends.
import { useEffect, useState } from "react";
import { fetchMeetingDocuments, type MeetingDocument } from "@/api/meetingDocuments";
import type { ActionTexts } from "./texts";

/** The move dialog's warnings for one meeting. */
export function MoveWarnings({
  recordingId,
  hasSummary,
  texts,
}: {
  recordingId: string;
  hasSummary: boolean;
  texts: ActionTexts;
}) {
  const [documents, setDocuments] = useState<MeetingDocument[]>([]);
  useEffect(() => {
    let current = true;
    // Without the list the dialog still warns about access; the move itself reports failures.
    fetchMeetingDocuments(recordingId).then(
      (list) => current && setDocuments(list),
      () => current && setDocuments([]),
    );
    return () => {
      current = false;
    };
  }, [recordingId]);
  return (
    <div className="flex flex-col gap-2 rounded-card border border-border bg-surface-muted p-3 text-caption">
      <p>{texts.membersLoseAccess}</p>
      {documents.length > 0 && (
        <>
          <p>{texts.documentsRemoved}</p>
          <ul className="list-disc pl-5">
            {documents.map((document) => (
              <li key={document.id}>{document.name}</li>
            ))}
          </ul>
          {hasSummary && <p>{texts.summaryReset}</p>}
        </>
      )}
    </div>
  );
}
