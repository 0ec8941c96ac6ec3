"use client";

// A question before a destructive action; the action's failure is shown in the dialog.
import { useState } from "react";
import { Button } from "./Button";
import { FormMessage } from "./FormControls";
import { ModalDialog } from "./ModalDialog";

/** Properties of the confirmation. */
export type ConfirmDialogProps = {
  title: string;
  question: string;
  confirmLabel: string;
  cancelLabel: string;
  failedText: string;
  /** The action; the dialog closes when it resolves, and stays with `failedText` when it fails. */
  onConfirm(): Promise<void>;
  onClose(): void;
};

/** Asks once more, then runs the action. */
export function ConfirmDialog(props: ConfirmDialogProps) {
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const confirm = async () => {
    setBusy(true);
    setFailed(false);
    try {
      await props.onConfirm();
      props.onClose();
    } catch {
      setFailed(true);
      setBusy(false);
    }
  };
  return (
    <ModalDialog title={props.title} onClose={props.onClose} closeLabel={props.cancelLabel}>
      <div className="flex flex-col gap-4">
        <p>{props.question}</p>
        {failed && <FormMessage tone="error">{props.failedText}</FormMessage>}
        <div className="flex justify-end gap-2">
          <Button onClick={props.onClose}>{props.cancelLabel}</Button>
          <Button variant="danger" disabled={busy} onClick={confirm}>
            {props.confirmLabel}
          </Button>
        </div>
      </div>
    </ModalDialog>
  );
}
