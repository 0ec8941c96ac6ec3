"use client";

// A question before an action (a delete, ending a meeting); the action's failure is shown in the
// dialog, and the dialog stays while the action runs.
import { Button } from "./Button";
import { FormMessage } from "./FormControls";
import { ModalDialog } from "./ModalDialog";
import { useAction } from "./useAction";

/** Properties of the confirmation. */
export type ConfirmDialogProps = {
  title: string;
  question: string;
  confirmLabel: string;
  /** The confirm button's text while the action runs; `confirmLabel` when not given. */
  busyLabel?: string;
  cancelLabel: string;
  /** The dialog's close button; `cancelLabel` when not given. */
  closeLabel?: string;
  /** "danger" for what cannot be undone (the default), "primary" for going on. */
  tone?: "danger" | "primary";
  /** What a thrown failure says; a function chooses the text from the failure. */
  failedText: string | ((error: unknown) => string);
  /** The action: it resolves with nothing when done, or with the failure text it chose. */
  onConfirm(): Promise<string | null | void>;
  /** Cancel, the close button and Escape; ignored while the action runs. */
  onClose(): void;
  /** After the action succeeded; `onClose` when not given. */
  onDone?(): void;
};

/** Asks once more, then runs the action. */
export function ConfirmDialog(props: ConfirmDialogProps) {
  const { failedText } = props;
  const action = useAction(props.onConfirm, {
    failure: (error) => (typeof failedText === "function" ? failedText(error) : failedText),
  });
  const confirm = async () => {
    if (await action.run()) (props.onDone ?? props.onClose)();
  };
  const cancel = () => {
    if (!action.busy) props.onClose();
  };
  return (
    <ModalDialog
      title={props.title}
      onClose={cancel}
      closeLabel={props.closeLabel ?? props.cancelLabel}
    >
      <div className="flex flex-col gap-4">
        <p>{props.question}</p>
        {action.error !== null && <FormMessage tone="error">{action.error}</FormMessage>}
        <div className="flex justify-end gap-2">
          <Button onClick={cancel} disabled={action.busy}>
            {props.cancelLabel}
          </Button>
          <Button
            variant={props.tone ?? "danger"}
            disabled={action.busy}
            onClick={() => void confirm()}
          >
            {action.busy ? (props.busyLabel ?? props.confirmLabel) : props.confirmLabel}
          </Button>
        </div>
      </div>
    </ModalDialog>
  );
}
