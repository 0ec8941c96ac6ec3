"use client";

// Shown between the end of a meeting in the workspace and the opening of its page.
import { Loader2 } from "lucide-react";
import { useTexts } from "@/i18n/LanguageProvider";
import { Button } from "@/ui/Button";
import { workspaceTexts } from "./texts";

/** The "meeting ended" overlay with its way back to the meetings list. */
export function MeetingEndedOverlay({ onBack }: { onBack(): void }) {
  const texts = useTexts(workspaceTexts).completed;
  return (
    <div
      role="status"
      className="fixed inset-0 z-30 flex flex-col items-center justify-center gap-4 bg-surface/90 text-text"
    >
      <p className="flex items-center gap-2 text-lead font-medium">
        <Loader2 className="animate-spin" size={20} aria-hidden />
        {texts.message}
      </p>
      <Button onClick={onBack}>{texts.backToMeetings}</Button>
    </div>
  );
}
