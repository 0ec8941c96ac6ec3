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
  /** What a failure says; a function chooses the text from the failure. */
  failedText: string | ((error: unknown) => string);
  /** The action; the dialog closes when it resolves, and stays with `failedText` when it fails. */
  onConfirm(): Promise<void>;
  onClose(): void;
};

/** Asks once more, then runs the action. */
export function ConfirmDialog(props: ConfirmDialogProps) {
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const confirm = async () => {
    setBusy(true);
    setFailure(null);
    try {
      await props.onConfirm();
      props.onClose();
    } catch (error) {
      const { failedText } = props;
      setFailure(typeof failedText === "function" ? failedText(error) : failedText);
      setBusy(false);
    }
  };
  return (
    <ModalDialog title={props.title} onClose={props.onClose} closeLabel={props.cancelLabel}>
      <div className="flex flex-col gap-4">
        <p>{props.question}</p>
        {failure !== null && <FormMessage tone="error">{failure}</FormMessage>}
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
