"use client";

// The meeting menu's dialogs that ask for something: a new name, or a project to move to.
import { useEffect, useId, useState, type FormEvent } from "react";
import { errorDetailText } from "@/api/errors";
import { fetchMoveTargets, moveMeeting, renameMeeting, type MoveTarget } from "@/api/recordings";
import { Button } from "@/ui/Button";
import { FormMessage, SelectField, TextField } from "@/ui/FormControls";
import { DialogActions, ModalDialog } from "@/ui/ModalDialog";
import type { WorkspaceTexts } from "./texts";

type DialogBase = { meetingId: string; texts: WorkspaceTexts; onClose(): void };

/** Asks for a meeting's new name and saves it. */
export function RenameMeetingDialog({
  meetingId,
  current,
  texts,
  onClose,
  onRenamed,
}: DialogBase & { current: string; onRenamed(name: string): void }) {
  const [name, setName] = useState(current);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const fieldId = useId();
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed === "" || busy) return;
    setBusy(true);
    setError("");
    try {
      const saved = await renameMeeting(meetingId, trimmed);
      onRenamed(typeof saved?.name === "string" ? saved.name : trimmed);
      onClose();
    } catch (failure) {
      setError(errorDetailText(failure) ?? texts.meetingChangeFailed);
      setBusy(false);
    }
  };
  return (
    <ModalDialog title={texts.renameTitle} onClose={onClose} closeLabel={texts.close}>
      <form className="flex flex-col gap-4" onSubmit={submit}>
        <TextField
          id={fieldId}
          label={texts.meetingName}
          value={name}
          maxLength={200}
          autoFocus
          onChange={(event) => setName(event.target.value)}
        />
        <DialogActions
          error={error || null}
          dismissLabel={texts.cancel}
          onDismiss={onClose}
          submitLabel={texts.save}
          busy={busy}
          incomplete={name.trim() === ""}
        />
      </form>
    </ModalDialog>
  );
}

/** Lists the projects a meeting can move to and moves it to the chosen one. */
export function MoveMeetingDialog({
  meetingId,
  projectId,
  texts,
  onClose,
  onMoved,
}: DialogBase & { projectId: string; onMoved(): void }) {
  const [targets, setTargets] = useState<MoveTarget[] | null>(null);
  const [target, setTarget] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [movedTo, setMovedTo] = useState<string | null>(null);
  const selectId = useId();

  useEffect(() => {
    let current = true;
    fetchMoveTargets(meetingId).then(
      (list) => {
        if (!current) return;
        setTargets(list);
        setTarget(list[0]?.id ?? "");
      },
      () => current && setError(texts.meetingChangeFailed),
    );
    return () => {
      current = false;
    };
  }, [meetingId, texts]);

  // A moved meeting leaves this project's list once the user has read where it went.
  const close = () => {
    if (movedTo !== null) onMoved();
    onClose();
  };
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (target === "" || busy) return;
    setBusy(true);
    setError("");
    try {
      const result = await moveMeeting(meetingId, target, projectId);
      const chosen = targets?.find((t) => t.id === target)?.name ?? "";
      setMovedTo(result.target_project_name || chosen);
    } catch (failure) {
      setError(errorDetailText(failure) ?? texts.meetingChangeFailed);
    } finally {
      setBusy(false);
    }
  };

  return (
    <ModalDialog title={texts.moveTitle} onClose={close} closeLabel={texts.close}>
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
          {targets === null && !error && <p className="text-muted">{texts.loading}</p>}
          {targets !== null && targets.length === 0 && <p>{texts.noMoveTargets}</p>}
          {targets !== null && targets.length > 0 && (
            <SelectField
              id={selectId}
              label={texts.targetProject}
              value={target}
              onChange={(event) => setTarget(event.target.value)}
            >
              {targets.map((t) => (
                <option key={t.id} value={t.id}>
                  {t.name}
                </option>
              ))}
            </SelectField>
          )}
          <DialogActions
            error={error || null}
            dismissLabel={texts.cancel}
            onDismiss={close}
            submitLabel={texts.moveMeeting}
            busy={busy}
            incomplete={target === ""}
          />
        </form>
      )}
    </ModalDialog>
  );
}
