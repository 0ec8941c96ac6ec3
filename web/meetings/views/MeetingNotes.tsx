// The meeting's notes: the list in meeting order and a box to add one. Enter sends, Shift+Enter
// starts a new line, and nothing is sent while an input method is composing.
import { useEffect, useState, type KeyboardEvent } from "react";
import { addMeetingNote, fetchMeetingNotes, type MeetingNote } from "@/api/meetingDetail";
import { Button } from "@/ui/Button";
import { sortNotes } from "../stream/viewerRules";
import { formatClock } from "../stream/rowDisplay";
import { mergeNotes } from "./liveViewerRules";
import type { MeetingTexts } from "./texts";

/**
 * `sendLive` carries a note over the live socket and answers whether it did; otherwise the note
 * is added over REST. `version` grows whenever the room reports a new note; `liveNotes`, those a
 * followed meeting reported, join the list.
 */
export function MeetingNotes({
  recordingId,
  initialNotes,
  liveNotes = [],
  version,
  elapsedSeconds,
  sendLive,
  texts,
}: {
  recordingId: string;
  initialNotes: MeetingNote[];
  liveNotes?: MeetingNote[];
  version: number;
  elapsedSeconds: number | null;
  sendLive(content: string, elapsedSeconds: number): boolean;
  texts: MeetingTexts;
}) {
  const [notes, setNotes] = useState(initialNotes);
  const [draft, setDraft] = useState("");
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    if (version === 0) return;
    let current = true;
    fetchMeetingNotes(recordingId).then(
      (loaded) => current && setNotes(loaded),
      () => current && setFailed(true),
    );
    return () => {
      current = false;
    };
  }, [recordingId, version]);

  const send = async () => {
    const content = draft.trim();
    if (content === "") return;
    setFailed(false);
    if (sendLive(content, elapsedSeconds ?? 0)) {
      setDraft("");
      return;
    }
    try {
      const note = await addMeetingNote(recordingId, content, elapsedSeconds);
      setNotes((current) => [...current, note]);
      setDraft("");
    } catch {
      setFailed(true);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void send();
  };

  const sorted = sortNotes(mergeNotes(notes, liveNotes)) as MeetingNote[];
  return (
    <section aria-labelledby="meeting-notes" className="flex flex-col gap-3">
      <h2 id="meeting-notes" className="font-semibold">
        {texts.notes}
      </h2>
      {sorted.length === 0 ? (
        <p className="text-muted">{texts.noNotes}</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {sorted.map((note) => (
            <li key={note.id} className="rounded-card bg-surface-muted p-2">
              {note.elapsed_seconds !== null && (
                <span className="mr-2 text-caption text-muted tabular-nums">
                  {formatClock(note.elapsed_seconds)}
                </span>
              )}
              {note.content}
            </li>
          ))}
        </ul>
      )}
      <textarea
        aria-label={texts.notePlaceholder}
        placeholder={texts.notePlaceholder}
        value={draft}
        onChange={(event) => setDraft(event.target.value)}
        onKeyDown={onKeyDown}
        rows={2}
        className="rounded-control border border-border bg-surface p-2"
      />
      {failed && (
        <p role="alert" className="text-danger">
          {texts.noteFailed}
        </p>
      )}
      <Button onClick={() => void send()} disabled={draft.trim() === ""}>
        {texts.addNote}
      </Button>
    </section>
  );
}
