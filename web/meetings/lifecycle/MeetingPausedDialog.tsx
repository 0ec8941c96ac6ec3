"use client";

// Shown when the server ended the meeting after 15 minutes without new transcript: the user
// continues it (a resume) or leaves it finished.
import { useState } from "react";
import { Button } from "@/ui/Button";
import { ModalDialog } from "@/ui/ModalDialog";
import type { LifecycleTexts } from "./texts";

/** `onContinue` answers the failure text to show, or null once the meeting runs again. */
export function MeetingPausedDialog({
  texts,
  closeLabel,
  onEnd,
  onContinue,
}: {
  texts: LifecycleTexts["paused"];
  closeLabel: string;
  onEnd(): void;
  onContinue(): Promise<string | null>;
}) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const proceed = async () => {
    setBusy(true);
    setError(null);
    const failure = await onContinue();
    setBusy(false);
    setError(failure);
  };
  return (
    <ModalDialog title={texts.title} onClose={() => !busy && onEnd()} closeLabel={closeLabel}>
      <p className="mb-4">{texts.body}</p>
      {error !== null && (
        <p role="alert" className="mb-4 text-body text-danger">
          {error}
        </p>
      )}
      <div className="flex justify-end gap-2">
        <Button onClick={onEnd} disabled={busy}>
          {texts.end}
        </Button>
        <Button variant="primary" onClick={() => void proceed()} disabled={busy}>
          {busy ? texts.continuing : texts.continue}
        </Button>
      </div>
    </ModalDialog>
  );
}
