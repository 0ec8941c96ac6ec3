"use client";

// The card that offers to go back to a meeting of this user that still runs.
import { X } from "lucide-react";
import Link from "next/link";
import type { RunningMeeting } from "@/api/activeMeeting";
import { useTexts } from "@/i18n/LanguageProvider";
import { recordingHref } from "@/lib/routes";
import { buttonClass, focusRing } from "@/ui/Button";
import { workspaceTexts } from "./texts";

/** The notice of `meeting`, centred at `position` near the bottom of the window. */
export function ReconnectNotice({
  meeting,
  position,
  onDismiss,
}: {
  meeting: RunningMeeting;
  position: string;
  onDismiss(): void;
}) {
  const texts = useTexts(workspaceTexts).reconnect;
  const groupCall = meeting.meeting_mode === "conference";
  return (
    <div
      role="region"
      aria-label={groupCall ? texts.groupCall : texts.waiting}
      className="fixed bottom-5 z-30 flex w-[300px] -translate-x-1/2 items-center gap-3 rounded-card border border-border bg-surface p-3 text-text shadow-xl"
      style={{ left: position }}
    >
      <div className="min-w-0 flex-1">
        <p className="text-caption text-muted">{groupCall ? texts.groupCall : texts.waiting}</p>
        <p className="truncate font-semibold">{meeting.name}</p>
      </div>
      <Link href={recordingHref(meeting.id)} className={buttonClass("primary")}>
        {groupCall ? texts.join : texts.continueMeeting}
      </Link>
      <button
        type="button"
        aria-label={texts.dismiss}
        onClick={onDismiss}
        className={`rounded-control p-1 text-muted hover:bg-surface-muted ${focusRing}`}
      >
        <X size={16} aria-hidden />
      </button>
    </div>
  );
}
