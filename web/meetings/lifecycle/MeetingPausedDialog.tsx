"use client";

// Shown when the server ended the meeting after 15 minutes without new transcript: the user
// continues it (a resume) or leaves it finished.
import { ConfirmDialog } from "@/ui/ConfirmDialog";
import type { LifecycleTexts } from "./texts";

/** `onContinue` answers the failure text to show, or null once the meeting runs again. */
export function MeetingPausedDialog({
  texts,
  closeLabel,
  failedText,
  onEnd,
  onContinue,
  onContinued,
}: {
  texts: LifecycleTexts["paused"];
  closeLabel: string;
  /** What an unexpected failure of `onContinue` says. */
  failedText: string;
  onEnd(): void;
  onContinue(): Promise<string | null>;
  /** The meeting runs again. */
  onContinued(): void;
}) {
  return (
    <ConfirmDialog
      title={texts.title}
      question={texts.body}
      confirmLabel={texts.continue}
      busyLabel={texts.continuing}
      cancelLabel={texts.end}
      closeLabel={closeLabel}
      tone="primary"
      failedText={failedText}
      onConfirm={onContinue}
      onClose={onEnd}
      onDone={onContinued}
    />
  );
}
