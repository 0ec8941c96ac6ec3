"use client";

// Renaming the meeting's speakers: one name per speaker, saved together; the meeting the server
// answers with gives the names the page shows from then on.
import { useId, useState, type FormEvent } from "react";
import { errorDetailText } from "@/api/errors";
import { saveSpeakerLabels } from "@/api/transcriptPages";
import { Button } from "@/ui/Button";
import { TextField } from "@/ui/FormControls";
import { DialogActions, ModalDialog } from "@/ui/ModalDialog";
import { useAction } from "@/ui/useAction";
import type { ReviewTexts } from "./texts";

/** The labels to save: the current ones with the edited names, blank names removed. */
export function editedLabels(
  labels: Record<string, string>,
  names: Record<string, string>,
): Record<string, string> {
  const edited = { ...labels };
  for (const [speaker, name] of Object.entries(names)) {
    if (name.trim() === "") delete edited[speaker];
    else edited[speaker] = name.trim();
  }
  return edited;
}

export function SpeakerLabelsEditor({
  recordingId,
  speakers,
  labels,
  onSaved,
  texts,
}: {
  recordingId: string;
  speakers: string[];
  labels: Record<string, string>;
  onSaved(labels: Record<string, string>): void;
  texts: ReviewTexts;
}) {
  const id = useId();
  const [names, setNames] = useState<Record<string, string> | null>(null);
  const saving = useAction(
    async (edited: Record<string, string>) => {
      const meeting = await saveSpeakerLabels(recordingId, editedLabels(labels, edited));
      onSaved(meeting.speaker_labels ?? {});
      setNames(null);
    },
    { failure: (failure) => errorDetailText(failure) ?? texts.labelsFailed },
  );
  const { busy, error, setError } = saving;
  if (speakers.length === 0) return null;

  const open = () => {
    setError(null);
    setNames(Object.fromEntries(speakers.map((speaker) => [speaker, labels[speaker] ?? ""])));
  };

  const save = async (event: FormEvent) => {
    event.preventDefault();
    if (names !== null) await saving.run(names);
  };

  return (
    <>
      <Button onClick={open}>{texts.renameSpeakers}</Button>
      {names !== null && (
        <ModalDialog
          title={texts.renameSpeakers}
          onClose={() => setNames(null)}
          closeLabel={texts.close}
        >
          <form className="flex flex-col gap-3" onSubmit={(event) => void save(event)}>
            {speakers.map((speaker, index) => (
              <TextField
                key={speaker}
                id={`${id}-${index}`}
                label={speaker}
                value={names[speaker] ?? ""}
                placeholder={speaker}
                onChange={(event) => setNames({ ...names, [speaker]: event.target.value })}
              />
            ))}
            <DialogActions
              error={error}
              dismissLabel={texts.cancel}
              onDismiss={() => setNames(null)}
              submitLabel={texts.save}
              busy={busy}
            />
          </form>
        </ModalDialog>
      )}
    </>
  );
}
