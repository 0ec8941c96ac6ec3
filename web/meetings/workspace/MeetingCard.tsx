"use client";

// The floating card of a hidden meeting: its state, name and latest line; a click brings it back.
import { X } from "lucide-react";
import { useTexts } from "@/i18n/LanguageProvider";
import { focusRing } from "@/ui/Button";
import { cardDefaults, cardStateLabel, lastCharacters } from "./cardRules";
import { workspaceTexts } from "./texts";
import type { ActiveMeeting } from "../context/workspaceTypes";

/** The card of `meeting`, centred at `position` near the bottom of the window. */
export function MeetingCard({
  meeting,
  position,
  leaving,
  leaveFailed,
  onExpand,
  onDismiss,
  onLeave,
}: {
  meeting: ActiveMeeting;
  position: string;
  leaving: boolean;
  leaveFailed: boolean;
  onExpand(): void;
  onDismiss(): void;
  onLeave(): void;
}) {
  const texts = useTexts(workspaceTexts).card;
  const line = lastCharacters(meeting.latestText, cardDefaults.latestTextCharacters);
  const translation = lastCharacters(
    meeting.latestTranslationText,
    cardDefaults.latestTranslationCharacters,
  );
  return (
    <div
      data-meeting-card
      className="fixed bottom-5 z-30 w-[300px] -translate-x-1/2 rounded-card border border-border bg-surface text-text shadow-xl"
      style={{ left: position }}
    >
      <button
        type="button"
        aria-label={texts.reopen}
        onClick={onExpand}
        className={`block w-full rounded-card p-3 pr-9 text-left hover:bg-surface-muted ${focusRing}`}
      >
        <span className="flex items-center gap-2 text-caption">
          <span className="rounded-control bg-brand-50 px-1.5 py-0.5 font-medium text-brand-700">
            {texts.states[cardStateLabel(meeting.state)]}
          </span>
          <span className="truncate font-semibold">{meeting.recordingName}</span>
        </span>
        <span className="mt-1.5 block text-caption">
          {meeting.latestSpeaker !== "" && line !== "" ? (
            <span className="font-medium">{meeting.latestSpeaker}: </span>
          ) : null}
          <span data-latest-line>{line === "" ? texts.waitingForTranscript : line}</span>
        </span>
        {translation !== "" ? (
          <span className="mt-1 block text-caption text-muted">{translation}</span>
        ) : null}
      </button>
      <button
        type="button"
        aria-label={texts.dismiss}
        onClick={onDismiss}
        className={`absolute top-2 right-2 rounded-control p-1 text-muted hover:bg-surface-muted ${focusRing}`}
      >
        <X size={16} aria-hidden />
      </button>
      {meeting.isOperator === false ? (
        <div className="flex items-center gap-2 border-t border-border px-3 py-2 text-caption">
          <button
            type="button"
            onClick={onLeave}
            disabled={leaving}
            className={`rounded-control border border-border px-2 py-1 font-medium hover:bg-surface-muted disabled:opacity-60 ${focusRing}`}
          >
            {leaving ? texts.leaving : texts.leave}
          </button>
          {leaveFailed ? (
            <span role="alert" className="text-danger">
              {texts.leaveFailed}
            </span>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
