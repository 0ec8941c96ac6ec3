// A meeting's summary on its page: what is shown, the owner's automatic schedule during a live
// meeting, the user's own request, the end-of-meeting summary and the automatic summary switch.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorDetailText } from "@/api/errors";
import type { Meeting } from "@/api/meetingDetail";
import {
  generateSummary,
  setAutoSummary,
  setSummaryLanguage,
  type SummaryAnswer,
  type SummaryOptions,
} from "@/api/meetingSummary";
import type { ClientFrame } from "@/api/speech";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { parseBackendDate } from "@/lib/dates";
import { rememberSummaryLanguage, summaryLanguage, summaryLanguageChoice } from "./summaryLanguage";
import {
  automaticSummaryDue,
  finalSummaryDue,
  finishAttempt,
  initialSchedule,
  manualSummaryAllowed,
  newTranscriptCount,
  startAttempt,
  summaryTiming,
  type CountedRow,
} from "./summaryRules";
import { summaryTexts } from "./texts";

/** The time and timers the schedule runs on; tests hand in their own. */
export type SummaryClock = {
  now(): number;
  setTimeout(run: () => void, ms: number): number;
  clearTimeout(handle: number): void;
};

const browserClock: SummaryClock = {
  now: () => Date.now(),
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (handle) => window.clearTimeout(handle),
};

/** What the page tells the summary. */
export type MeetingSummaryOptions = {
  meeting: Meeting;
  /** The transcript as shown, stored and live rows. */
  rows: readonly CountedRow[];
  /** The user runs this meeting's session. */
  owner: boolean;
  /** The owner's session is recording or paused. */
  live: boolean;
  /** Frames reach the live room now. */
  recording: boolean;
  elapsedSeconds: number;
  sendRoomCommand(frame: ClientFrame): boolean;
  /** The summary language of the stored meeting set-up. */
  setupLanguage?: string;
  clock?: SummaryClock;
};

/** The summary as the panel shows it, and what the user and the page can do with it. */
export type MeetingSummary = {
  text: string;
  language: string | null;
  updatedAt: string | null;
  busy: boolean;
  error: string | null;
  autoEnabled: boolean;
  setAutoEnabled(enabled: boolean): Promise<void>;
  /** The summary language as the picker shows it: "ui" or a language code. */
  languageChoice: string;
  /** The page's choice of the summary language; it goes back when saving it fails. */
  chooseLanguage(choice: string): Promise<void>;
  /** The user's request; without options it needs 5 new rows and a minute since the last one. */
  requestManual(options?: SummaryOptions): Promise<void>;
  /** The session reports the meeting done. */
  requestFinal(end: { endedWithMail: boolean }): void;
};

/** A summary the owner published to the live meeting. */
export type PublishedSummary = Pick<MeetingSummary, "text" | "language" | "updatedAt">;

type Shown = {
  text: string;
  language: string | null;
  cursor: number | null;
  updatedAt: string | null;
};

function shownOf(meeting: Meeting): Shown {
  return {
    text: meeting.meeting_summary ?? "",
    language: meeting.meeting_summary_language ?? null,
    cursor: meeting.meeting_summary_cursor_sequence ?? null,
    updatedAt: meeting.last_summary_at ?? null,
  };
}

function timeOf(text: string | null | undefined): number | null {
  return parseBackendDate(text)?.getTime() ?? null;
}

function hasOptions(options: SummaryOptions | undefined): boolean {
  return options !== undefined && Object.values(options).some((value) => value !== undefined);
}

function browserTimeZone(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
}

/** Runs one meeting's summary for its page. */
export function useMeetingSummary(
  options: MeetingSummaryOptions,
): MeetingSummary & { adopt(summary: PublishedSummary): void } {
  const { meeting, clock = browserClock } = options;
  const texts = useTexts(summaryTexts);
  const { language: interfaceLanguage } = useLanguage();
  const [shown, setShown] = useState<Shown>(() => shownOf(meeting));
  const [autoEnabled, setAutoEnabledState] = useState(meeting.auto_summary_enabled !== false);
  const [pending, setPending] = useState(0);
  const [error, setError] = useState<string | null>(null);
  const [pageLanguage, setPageLanguage] = useState<string | null>(null);
  const schedule = useRef(initialSchedule);
  const automaticOut = useRef(false);

  // A reloaded meeting may carry a newer summary than the one shown (another tab, the final one).
  useEffect(() => {
    const loaded = shownOf(meeting);
    setShown((current) =>
      (timeOf(loaded.updatedAt) ?? -1) > (timeOf(current.updatedAt) ?? -1) ? loaded : current,
    );
  }, [meeting]);
  useEffect(() => {
    setAutoEnabledState(meeting.auto_summary_enabled !== false);
  }, [meeting.auto_summary_enabled]);

  const newRows = newTranscriptCount(options.rows, shown.cursor);
  const active =
    options.owner &&
    options.live &&
    autoEnabled &&
    meeting.audio_source_mode !== "file_upload" &&
    meeting.meeting_mode !== "conference" &&
    meeting.meeting_summary_reset_pending !== true;
  const languageChoices = [pageLanguage, meeting.summary_language, options.setupLanguage];
  const language = summaryLanguage(languageChoices, interfaceLanguage);

  const send = async (request: {
    manual?: boolean;
    final?: boolean;
    options?: SummaryOptions;
  }): Promise<SummaryAnswer | null> => {
    setPending((count) => count + 1);
    setError(null);
    try {
      const answer = await generateSummary(meeting.id, {
        language,
        timezone: browserTimeZone(),
        ...request,
      });
      setShown((current) => ({
        text: answer.text !== "" ? answer.text : current.text,
        language: answer.language ?? current.language,
        cursor: answer.cursor_sequence ?? current.cursor,
        updatedAt: answer.updated_at ?? current.updatedAt,
      }));
      const room = latest.current;
      if (answer.generated && room.recording && answer.updated_at !== null) {
        room.sendRoomCommand({
          type: "summary_updated",
          text: answer.text,
          updated_at: answer.updated_at,
          language: answer.language ?? language,
        });
      }
      return answer;
    } catch (failure) {
      setError(errorDetailText(failure) ?? texts.generateFailed);
      return null;
    } finally {
      setPending((count) => count - 1);
    }
  };

  // Timers fire after renders; they read the page's latest state from here.
  const latest = useRef({ ...options, active, newRows, shown, send });
  latest.current = { ...options, active, newRows, shown, send };

  const recheck = useRef<number | null>(null);
  const check = useCallback(() => {
    const page = latest.current;
    if (!page.active || automaticOut.current) return;
    const now = clock.now();
    const inputs = {
      now,
      newRows: page.newRows,
      lastSummaryAt: timeOf(page.shown.updatedAt),
      cycleStartedAt: timeOf(page.meeting.meeting_summary_cycle_started_at),
      elapsedMs: page.elapsedSeconds * 1000,
    };
    if (!automaticSummaryDue(schedule.current, inputs)) return;
    schedule.current = startAttempt(schedule.current, now, page.newRows);
    automaticOut.current = true;
    void page.send({}).then((answer) => {
      automaticOut.current = false;
      const after = finishAttempt(schedule.current, answer?.generated ?? null);
      schedule.current = after.state;
      if (after.recheckInMs === null) return;
      if (recheck.current !== null) clock.clearTimeout(recheck.current);
      recheck.current = clock.setTimeout(() => {
        recheck.current = null;
        check();
      }, after.recheckInMs);
    });
  }, [clock]);

  useEffect(() => {
    if (!active) return;
    let handle = clock.setTimeout(function tick() {
      check();
      handle = clock.setTimeout(tick, summaryTiming.checkIntervalMs);
    }, summaryTiming.checkIntervalMs);
    return () => clock.clearTimeout(handle);
  }, [active, clock, check]);

  const cycleStartedAt = meeting.meeting_summary_cycle_started_at;
  useEffect(() => {
    check();
  }, [active, newRows, shown.updatedAt, cycleStartedAt, check]);

  useEffect(
    () => () => {
      if (recheck.current !== null) clock.clearTimeout(recheck.current);
    },
    [clock],
  );

  const setAutoEnabled = async (enabled: boolean) => {
    setAutoEnabledState(enabled);
    setError(null);
    try {
      await setAutoSummary(meeting.id, enabled);
    } catch (failure) {
      setAutoEnabledState(!enabled);
      setError(errorDetailText(failure) ?? texts.autoSwitchFailed);
    }
  };

  const chooseLanguage = async (choice: string) => {
    const before = pageLanguage;
    setPageLanguage(choice);
    setError(null);
    try {
      await setSummaryLanguage(meeting.id, choice);
      rememberSummaryLanguage(meeting.id, choice);
    } catch (failure) {
      setPageLanguage(before);
      setError(errorDetailText(failure) ?? texts.languageFailed);
    }
  };

  const requestManual = async (choice?: SummaryOptions) => {
    const withOptions = hasOptions(choice);
    if (!manualSummaryAllowed(newRows, timeOf(shown.updatedAt), clock.now(), withOptions)) {
      setError(texts.notEnoughNew);
      return;
    }
    await send({ manual: true, options: withOptions ? choice : undefined });
  };

  const requestFinal = ({ endedWithMail }: { endedWithMail: boolean }) => {
    const page = latest.current;
    if (page.owner && finalSummaryDue(page.newRows, endedWithMail)) {
      void page.send({ final: true });
    }
  };

  // A summary published to the live meeting is shown, unless it is older than the one shown.
  const adopt = (published: PublishedSummary) =>
    setShown((current) =>
      (timeOf(published.updatedAt) ?? Infinity) < (timeOf(current.updatedAt) ?? -1)
        ? current
        : {
            ...current,
            text: published.text,
            language: published.language ?? current.language,
            updatedAt: published.updatedAt ?? current.updatedAt,
          },
    );

  return {
    text: shown.text,
    language: shown.language,
    updatedAt: shown.updatedAt,
    busy: pending > 0,
    error,
    autoEnabled,
    setAutoEnabled,
    languageChoice: summaryLanguageChoice(languageChoices),
    chooseLanguage,
    requestManual,
    requestFinal,
    adopt,
  };
}
