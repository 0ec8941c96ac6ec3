"use client";

// The "Resume meeting" dialog's state. Confirming hands the edits to the page first and resumes
// one render later, once the page's set-up (and with it the session's audio and languages) holds
// them: a start reads the session's options at once.
import { useCallback, useEffect, useState } from "react";
import { resumeEditsOf, type EditedMeeting, type PageSetup, type ResumeEdits } from "./resumeEdits";

/** The dialog's state and actions. */
export type ResumeDialog = {
  /** The meeting the dialog edits. */
  recordingId: string;
  /** What the open dialog starts from; null while it is closed. */
  initial: ResumeEdits | null;
  show(): void;
  close(): void;
  /** Applies the edits and resumes; answers the failure text, or null once resumed (closed). */
  confirm(edits: ResumeEdits): Promise<string | null>;
};

type Queued = { edits: ResumeEdits; settle(failure: string | null): void };

/** The dialog of a page whose `resume` saves and starts, and whose set-up takes `apply`'s edits. */
export function useResumeDialog({
  meeting,
  setup,
  resume,
  apply,
}: {
  meeting: EditedMeeting;
  setup: PageSetup;
  resume(edits: ResumeEdits): Promise<string | null>;
  apply(edits: ResumeEdits): void;
}): ResumeDialog {
  const [initial, setInitial] = useState<ResumeEdits | null>(null);
  const [queued, setQueued] = useState<Queued | null>(null);

  useEffect(() => {
    if (queued === null) return;
    setQueued(null);
    void resume(queued.edits).then((failure) => {
      if (failure === null) setInitial(null);
      queued.settle(failure);
    });
  }, [queued, resume]);

  const show = useCallback(() => setInitial(resumeEditsOf(meeting, setup)), [meeting, setup]);
  const close = useCallback(() => setInitial(null), []);
  const confirm = useCallback(
    (edits: ResumeEdits) =>
      new Promise<string | null>((settle) => {
        apply(edits);
        setQueued({ edits, settle });
      }),
    [apply],
  );
  return { recordingId: meeting.id, initial, show, close, confirm };
}
