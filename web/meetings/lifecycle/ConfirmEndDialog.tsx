"use client";

// Asks before ending a meeting whose session has not got going (still connecting, or a scheduled
// meeting that never started).
import { ConfirmDialog } from "@/ui/ConfirmDialog";
import type { LifecycleTexts } from "./texts";

/** `onConfirm` answers the failure text to show, or null once the meeting is ended. */
export function ConfirmEndDialog({
  texts,
  closeLabel,
  failedText,
  onConfirm,
  onCancel,
}: {
  texts: LifecycleTexts["confirmEnd"];
  closeLabel: string;
  /** What an unexpected failure of `onConfirm` says. */
  failedText: string;
  onConfirm(): Promise<string | null>;
  onCancel(): void;
}) {
  return (
    <ConfirmDialog
      title={texts.title}
      question={texts.question}
      confirmLabel={texts.submit}
      cancelLabel={texts.cancel}
      closeLabel={closeLabel}
      failedText={failedText}
      onConfirm={onConfirm}
      onClose={onCancel}
    />
  );
}
