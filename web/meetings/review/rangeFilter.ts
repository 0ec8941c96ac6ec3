// The "Filter transcript" range: From and To as the user typed them, turned into the range
// fields of a page request, or refused.
import type { TranscriptRange } from "@/api/transcriptPages";

/** "By duration", "By time" or "Transcript number". */
export type RangeMode = "duration" | "time" | "index";

/** The fields or a refusal ("Check the format and order of the range values."). */
export type RangeParse = { ok: true; range: TranscriptRange } | { ok: false };

const wholeNumber = /^\d+$/;

/** "h:mm:ss", "m:ss" or whole seconds; the parts after the first are 0..59. */
export function parseDuration(text: string): number | null {
  const parts = text.trim().split(":");
  if (parts.length > 3 || !parts.every((part) => wholeNumber.test(part))) return null;
  const numbers = parts.map(Number);
  if (numbers.slice(1).some((part) => part > 59)) return null;
  return numbers.reduce((seconds, part) => seconds * 60 + part, 0);
}

/** A local date-time ("2026-12-17T09:30") as an ISO time. */
function parseLocalTime(text: string): string | null {
  if (text.trim() === "") return null;
  const time = new Date(text.trim());
  return Number.isNaN(time.getTime()) ? null : time.toISOString();
}

function parseIndex(text: string): number | null {
  return wholeNumber.test(text.trim()) ? Number(text.trim()) : null;
}

/** Reads `from` and `to` in `mode`; both must parse and from must not come after to. */
export function parseRange(mode: RangeMode, from: string, to: string): RangeParse {
  if (mode === "time") {
    const start = parseLocalTime(from);
    const end = parseLocalTime(to);
    if (start === null || end === null || Date.parse(start) > Date.parse(end)) return { ok: false };
    return { ok: true, range: { start_time: start, end_time: end } };
  }
  const read = mode === "duration" ? parseDuration : parseIndex;
  const start = read(from);
  const end = read(to);
  if (start === null || end === null || start > end) return { ok: false };
  return {
    ok: true,
    range:
      mode === "duration"
        ? { start_duration: start, end_duration: end }
        : { start_index: start, end_index: end },
  };
}
