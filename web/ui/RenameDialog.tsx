"use client";

// Asks for a new name and saves it; the caller's texts and save call make it a meeting's or
// anything else's.
import { useId, useState, type FormEvent } from "react";
import { TextField } from "./FormControls";
import { DialogActions, ModalDialog } from "./ModalDialog";
import { useAction } from "./useAction";

/** The dialog's words. */
export type RenameDialogTexts = {
  title: string;
  label: string;
  save: string;
  cancel: string;
  close: string;
};

/** Properties of the rename dialog. */
export type RenameDialogProps = {
  current: string;
  texts: RenameDialogTexts;
  maxLength?: number;
  /** Saves the trimmed name; the dialog closes when it resolves. */
  save(name: string): Promise<void>;
  /** The text shown when saving fails. */
  errorText(failure: unknown): string;
  onClose(): void;
};

/** A name editor: an unchanged name just closes it. */
export function RenameDialog({
  current,
  texts,
  maxLength = 200,
  save,
  errorText,
  onClose,
}: RenameDialogProps) {
  const [name, setName] = useState(current);
  const saving = useAction(save, { failure: errorText, staysBusy: true });
  const fieldId = useId();
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed === "" || saving.busy) return;
    if (trimmed === current.trim()) {
      onClose();
      return;
    }
    if (await saving.run(trimmed)) onClose();
  };
  return (
    <ModalDialog title={texts.title} onClose={onClose} closeLabel={texts.close}>
      <form className="flex flex-col gap-4" onSubmit={submit}>
        <TextField
          id={fieldId}
          label={texts.label}
          value={name}
          maxLength={maxLength}
          autoFocus
          onChange={(event) => setName(event.target.value)}
        />
        <DialogActions
          error={saving.error}
          dismissLabel={texts.cancel}
          onDismiss={onClose}
          submitLabel={texts.save}
          busy={saving.busy}
          incomplete={name.trim() === ""}
        />
      </form>
    </ModalDialog>
  );
}
