// The transcript export as a file the user keeps: its name, its text (the summary and the rows
// marked important before the transcript with notes), and where the file went.
import type { StoredSegment } from "@/api/meetingDetail";
import { isDesktopApp } from "@/lib/config";
import { onDesktopEvent } from "@/lib/desktop-runtime";
import { saveBlob } from "@/lib/saveBlob";

const unsafeRuns = /[\\/:*?"<>|]+/g;
const spaceRuns = /\s+/g;
const longestBase = 80;

function isoDay(date: Date): string {
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/**
 * The trimmed meeting name with runs of characters file systems refuse, and runs of white
 * space, each turned into one "_", cut to 80 characters ("meeting" when empty), then "_", the
 * local date and ".txt".
 */
export function transcriptFileName(meetingName: string, today: Date): string {
  const safe = meetingName.trim().replace(unsafeRuns, "_").replace(spaceRuns, "_");
  // Cut by characters, not UTF-16 units, so no emoji or CJK extension is split in half.
  const base = Array.from(safe).slice(0, longestBase).join("") || "meeting";
  return `${base}_${isoDay(today)}.txt`;
}

/** What the export adds to the server's transcript text. */
export type ExportExtras = {
  summary: string | null | undefined;
  important: readonly StoredSegment[];
  speakerLabels?: Record<string, string> | null;
};

/** The headings of the added sections, in the interface language. */
export type ExportHeadings = { summary: string; important: string; transcript: string };

/** Seconds as hh:mm:ss, the way the transcript text writes its times. */
function clock(seconds: number): string {
  const whole = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${pad(Math.floor(whole / 3600))}:${pad(Math.floor(whole / 60) % 60)}:${pad(whole % 60)}`;
}

/**
 * The exported text: the summary and the rows marked important (in order of speech, with the
 * meeting's speaker names), each under its heading and only when there is one, then the
 * transcript with notes as the server wrote it.
 */
export function exportText(
  transcript: string,
  extras: ExportExtras,
  headings: ExportHeadings,
): string {
  const sections: string[] = [];
  const summary = extras.summary?.trim();
  if (summary) sections.push(`${headings.summary}\n${summary}`);
  const rows = [...extras.important].sort((a, b) => a.sequence - b.sequence);
  if (rows.length > 0) {
    const lines = rows.map((row) => {
      const speaker = extras.speakerLabels?.[row.speaker] || row.speaker;
      return `[${clock(row.start)}] ${speaker}: ${row.text}`;
    });
    sections.push(`${headings.important}\n${lines.join("\n")}`);
  }
  if (sections.length === 0) return transcript;
  return `${sections.join("\n\n")}\n\n${headings.transcript}\n${transcript}`;
}

/** Where a saved file went: the shell's report in the desktop app, else only that it started. */
export type SaveOutcome =
  { kind: "saved"; file: string } | { kind: "failed"; error: string } | { kind: "started" };

/** The desktop shell's "download" event read from any payload; null when it is not one. */
export function readDownloadEvent(payload: unknown): SaveOutcome | null {
  if (typeof payload !== "object" || payload === null) return null;
  const { file, saved, error } = payload as Record<string, unknown>;
  if (typeof saved !== "boolean") return null;
  if (saved) return typeof file === "string" && file !== "" ? { kind: "saved", file } : null;
  return { kind: "failed", error: typeof error === "string" ? error : "" };
}

/** How long the export waits for the shell to report the download before it only says it began. */
export const downloadReportMs = 20_000;

/** Waits for the shell's next download report; "started" when none comes in time. */
function nextDownloadReport(): { outcome: Promise<SaveOutcome>; cancel(): void } {
  let cancel = () => {};
  const outcome = new Promise<SaveOutcome>((resolve) => {
    const timer = window.setTimeout(() => finish({ kind: "started" }), downloadReportMs);
    const unsubscribe = onDesktopEvent("download", (payload) => {
      const report = readDownloadEvent(payload);
      if (report) finish(report);
    });
    function finish(result: SaveOutcome) {
      window.clearTimeout(timer);
      unsubscribe();
      resolve(result);
    }
    cancel = () => finish({ kind: "started" });
  });
  return { outcome, cancel };
}

/**
 * Hands `text` to the web view as a UTF-8 text file named `fileName`. In the desktop app it
 * resolves with the file the shell saved (or why it could not); in a browser, which tells the page
 * nothing, once the download has started.
 */
export async function saveTextFile(fileName: string, text: string): Promise<SaveOutcome> {
  const report = isDesktopApp ? nextDownloadReport() : null;
  try {
    saveBlob(fileName, new Blob([text], { type: "text/plain;charset=utf-8" }));
  } catch (error) {
    report?.cancel();
    throw error;
  }
  return report ? report.outcome : { kind: "started" };
}
