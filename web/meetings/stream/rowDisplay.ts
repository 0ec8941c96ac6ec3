// What one transcript row shows: its time or the speaking mark, the spoken text, and the
// translation line. The words themselves come from the page's language catalogue.

/** The row fields the display reads. */
export type DisplayRow = {
  start: number;
  end: number;
  isFinal: boolean;
  translationText?: string;
  translationIsFinal: boolean;
  translationPending: boolean;
  translationDraft?: string;
};

/** The user's display choices. */
export type RowDisplayOptions = {
  /** The transcript style shows the spoken text. */
  showSpoken: boolean;
  /** The translation style shows translations. */
  showTranslation: boolean;
  /** Live translation is switched on for the meeting. */
  translationEnabled: boolean;
};

/** The translation line of a row. */
export type TranslationLine = {
  /** The translation text, or null. */
  text: string | null;
  /** The translation text may still change (shown as partial). */
  textIsPartial: boolean;
  /** The draft, shown in italics at 60% opacity after the text (one space between), or null. */
  draft: string | null;
  /** Neither text nor draft yet: the line reads "Translating...". */
  translating: boolean;
};

/** How a row is shown. */
export type RowDisplay = {
  /** A partial row: its time reads "Transcribing…" and its number carries "Speaking". */
  speaking: boolean;
  /** The time range of a final row ("1:05 - 1:09"); null while speaking. */
  time: string | null;
  showSpoken: boolean;
  translation: TranslationLine | null;
  /** Spoken text hidden and no translation line: the row reads "(No translation)". */
  noTranslation: boolean;
};

/** Seconds as minutes:seconds, or hours:minutes:seconds from an hour on. */
export function formatClock(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  const secs = String(whole % 60).padStart(2, "0");
  return hours > 0 ? `${hours}:${String(minutes).padStart(2, "0")}:${secs}` : `${minutes}:${secs}`;
}

/** A final row's time: start and end joined by " - ", only the start when the end is not later. */
export function rowTime(start: number, end: number): string {
  return end > start ? `${formatClock(start)} - ${formatClock(end)}` : formatClock(start);
}

function nonEmpty(value: string | undefined): string | null {
  return value !== undefined && value !== "" ? value : null;
}

/** How `row` is shown with the user's choices. */
export function rowDisplay(row: DisplayRow, options: RowDisplayOptions): RowDisplay {
  const text = nonEmpty(row.translationText);
  const draft = nonEmpty(row.translationDraft);
  const awaited = options.translationEnabled && (!row.isFinal || row.translationPending);
  const translation: TranslationLine | null =
    options.showTranslation && (text !== null || draft !== null || awaited)
      ? {
          text,
          textIsPartial: text !== null && !row.translationIsFinal,
          draft,
          translating: text === null && draft === null,
        }
      : null;
  return {
    speaking: !row.isFinal,
    time: row.isFinal ? rowTime(row.start, row.end) : null,
    showSpoken: options.showSpoken,
    translation,
    noTranslation: !options.showSpoken && translation === null,
  };
}
