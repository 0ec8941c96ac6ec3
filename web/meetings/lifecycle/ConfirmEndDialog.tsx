"use client";

// Asks before ending a meeting whose session has not got going (still connecting, or a scheduled
// meeting that never started).
import { useState } from "react";
import { Button } from "@/ui/Button";
import { ModalDialog } from "@/ui/ModalDialog";
import type { LifecycleTexts } from "./texts";

/** `onConfirm` answers the failure text to show, or null once the meeting is ended. */
export function ConfirmEndDialog({
  texts,
  closeLabel,
  onConfirm,
  onCancel,
}: {
  texts: LifecycleTexts["confirmEnd"];
  closeLabel: string;
  onConfirm(): Promise<string | null>;
  onCancel(): void;
}) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const confirm = async () => {
    setBusy(true);
    setError(null);
    const failure = await onConfirm();
    setBusy(false);
    setError(failure);
  };
  return (
    <ModalDialog title={texts.title} onClose={() => !busy && onCancel()} closeLabel={closeLabel}>
      <p className="mb-4">{texts.question}</p>
      {error !== null && (
        <p role="alert" className="mb-4 text-body text-danger">
          {error}
        </p>
      )}
      <div className="flex justify-end gap-2">
        <Button onClick={onCancel} disabled={busy}>
          {texts.cancel}
        </Button>
        <Button variant="danger" onClick={() => void confirm()} disabled={busy}>
          {texts.submit}
        </Button>
      </div>
    </ModalDialog>
  );
}
