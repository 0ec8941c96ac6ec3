"use client";

// Lists the places something can move to and moves it to the chosen one; the caller's texts,
// warnings and calls make it a meeting's move or another.
import { useEffect, useId, useRef, useState, type FormEvent, type ReactNode } from "react";
import { Button } from "./Button";
import { FormMessage, SelectField } from "./FormControls";
import { DialogActions, ModalDialog } from "./ModalDialog";
import { useAction } from "./useAction";

/** A place to move to. */
export type MoveTargetOption = { id: string; name: string };

/** The dialog's words. */
export type MoveDialogTexts = {
  title: string;
  /** The title once moved; the dialog keeps `title` when absent. */
  movedTitle?: string;
  target: string;
  submit: string;
  cancel: string;
  close: string;
  loading: string;
  noTargets: string;
  movedTo(name: string): string;
};

/** Properties of the move dialog. */
export type MoveDialogProps = {
  texts: MoveDialogTexts;
  /** What the user should know before moving. */
  warnings?: ReactNode;
  loadTargets(): Promise<MoveTargetOption[]>;
  /** Moves to the chosen target and resolves to the name to show. */
  move(target: MoveTargetOption): Promise<string>;
  errorText(failure: unknown): string;
  onClose(): void;
  /** Called when the dialog closes after a move. */
  onMoved(): void;
};

/** The move dialog: a choice of targets, then where it went. */
export function MoveDialog({
  texts,
  warnings,
  loadTargets,
  move,
  errorText,
  onClose,
  onMoved,
}: MoveDialogProps) {
  const [targets, setTargets] = useState<MoveTargetOption[] | null>(null);
  const [target, setTarget] = useState("");
  const [movedTo, setMovedTo] = useState<string | null>(null);
  const moving = useAction(
    async (chosen: MoveTargetOption) => setMovedTo((await move(chosen)) || chosen.name),
    { failure: errorText },
  );
  const { setError } = moving;
  const selectId = useId();

  // The targets load once per opening, with the calls the dialog opened with.
  const opening = useRef({ loadTargets, errorText });
  useEffect(() => {
    let current = true;
    const { loadTargets: load, errorText: describe } = opening.current;
    load().then(
      (list) => {
        if (!current) return;
        setTargets(list);
        setTarget(list[0]?.id ?? "");
      },
      (failure) => current && setError(describe(failure)),
    );
    return () => {
      current = false;
    };
  }, [setError]);

  const close = () => {
    if (movedTo !== null) onMoved();
    onClose();
  };
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const chosen = targets?.find((entry) => entry.id === target);
    if (chosen !== undefined) await moving.run(chosen);
  };

  return (
    <ModalDialog
      title={movedTo !== null ? (texts.movedTitle ?? texts.title) : texts.title}
      onClose={close}
      closeLabel={texts.close}
    >
      {movedTo !== null ? (
        <div className="flex flex-col gap-4">
          <FormMessage tone="success">{texts.movedTo(movedTo)}</FormMessage>
          <div className="flex justify-end">
            <Button variant="primary" onClick={close}>
              {texts.close}
            </Button>
          </div>
        </div>
      ) : (
        <form className="flex flex-col gap-4" onSubmit={submit}>
          {targets === null && moving.error === null && (
            <p className="text-muted">{texts.loading}</p>
          )}
          {targets !== null && targets.length === 0 && <p>{texts.noTargets}</p>}
          {targets !== null && targets.length > 0 && (
            <SelectField
              id={selectId}
              label={texts.target}
              value={target}
              onChange={(event) => setTarget(event.target.value)}
            >
              {targets.map((entry) => (
                <option key={entry.id} value={entry.id}>
                  {entry.name}
                </option>
              ))}
            </SelectField>
          )}
          {warnings}
          <DialogActions
            error={moving.error}
            dismissLabel={texts.cancel}
            onDismiss={close}
            submitLabel={texts.submit}
            busy={moving.busy}
            incomplete={target === ""}
          />
        </form>
      )}
    </ModalDialog>
  );
}
