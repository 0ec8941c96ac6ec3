// Transcript segments from the server's frames, and how partial and final segments merge into one
// session's transcript. Both sockets use the same rules.
import type { LiveTranscript, SegmentFields, ServerFrame, TranscriptSegment } from "@/api/speech";
import { idText } from "./frameRules";

/** Remembers the first creation time seen for each segment, so a redrawn row keeps its time. */
export class SegmentClock {
  private readonly firstSeen = new Map<string, string>();

  constructor(private readonly now: () => Date = () => new Date()) {}

  /** The creation time kept for `key`; the first `createdAt` given (or now) wins. */
  createdAt(key: string, createdAt: string | null): string {
    const known = this.firstSeen.get(key);
    if (known !== undefined) return known;
    const value = createdAt ?? this.now().toISOString();
    this.firstSeen.set(key, value);
    return value;
  }
}

/** The clock of this page: creation times are kept for the page's life. */
export const pageSegmentClock = new SegmentClock();

/** What reading a segment needs beyond the frame. */
export type SegmentContext = {
  /** The live session id, when known; part of a segment's key. */
  liveSessionId: string | null;
  /** The owner socket keeps the source language; the viewer does not. */
  keepSourceLanguage: boolean;
  clock?: SegmentClock;
};

function numberOr0(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

function text(value: unknown): string | undefined {
  return typeof value === "string" ? value : undefined;
}

/** The segment a frame (or one entry of a segment list) describes. */
export function segmentFromFields(
  fields: SegmentFields,
  isFinal: boolean,
  context: SegmentContext,
): TranscriptSegment {
  const start = numberOr0(fields.start);
  const end = numberOr0(fields.end);
  const id = idText(fields.id) ?? idText(fields.item_id) ?? `${start}-${end}`;
  const ownId = idText(fields.segment_id);
  const key = ownId ?? (context.liveSessionId !== null ? `${context.liveSessionId}:${id}` : id);
  const speaker = text(fields.speaker);
  const segment: TranscriptSegment = {
    id,
    createdAt: (context.clock ?? pageSegmentClock).createdAt(key, text(fields.created_at) ?? null),
    speaker: speaker ? speaker : "Speaker 1",
    text: text(fields.text) ?? "",
    start,
    end,
    isFinal,
    translationIsFinal: fields.translation_is_final !== false,
    translationPending: fields.translation_pending === true,
  };
  if (ownId !== null) segment.segmentId = ownId;
  const optional: Array<[keyof TranscriptSegment, string | undefined]> = [
    ["translationText", text(fields.translation_text)],
    ["translationLanguage", text(fields.translation_language)],
    ["translationDraft", text(fields.translation_draft)],
  ];
  if (context.keepSourceLanguage) {
    optional.push(["sourceLanguage", text(fields.source_language) ?? text(fields.language)]);
  }
  for (const [field, value] of optional) {
    if (value !== undefined) Object.assign(segment, { [field]: value });
  }
  return segment;
}

/** The empty transcript. */
export function emptyTranscript(): LiveTranscript {
  return { finals: [], partials: [] };
}

/** The frame types that change a transcript. */
export const TRANSCRIPT_FRAMES = new Set([
  "partial_segment",
  "segment",
  "speakers_update",
  "partial_reset",
]);

function segmentList(value: unknown, context: SegmentContext): TranscriptSegment[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter((entry): entry is SegmentFields => typeof entry === "object" && entry !== null)
    .map((entry) => segmentFromFields(entry, true, context));
}

/** The finals of a segment list, unique by id (a later entry replaces an earlier one in place). */
export function uniqueFinals(segments: TranscriptSegment[]): TranscriptSegment[] {
  const byId = new Map<string, number>();
  const finals: TranscriptSegment[] = [];
  for (const segment of segments) {
    const at = byId.get(segment.id);
    if (at === undefined) {
      byId.set(segment.id, finals.length);
      finals.push(segment);
    } else {
      finals[at] = segment;
    }
  }
  return finals;
}

/** The finals a ready frame's (or speakers_update's) `segments` list stands for. */
export function finalsFromList(value: unknown, context: SegmentContext): TranscriptSegment[] {
  return uniqueFinals(segmentList(value, context));
}

/** The result of applying one frame: the new transcript and the segment it carried, if any. */
export type MergeResult = { transcript: LiveTranscript; segment: TranscriptSegment | null };

/**
 * Applies a transcript frame. "partial_segment" becomes the only partial; "segment" drops the
 * partial of its id and replaces the final of its id in place or is appended; "speakers_update"
 * replaces every final and clears partials; "partial_reset" clears partials. Other frames leave
 * the transcript as it is.
 */
export function mergeFrame(
  transcript: LiveTranscript,
  frame: ServerFrame,
  context: SegmentContext,
): MergeResult {
  switch (frame.type) {
    case "partial_segment": {
      const segment = segmentFromFields(frame, false, context);
      return { transcript: { finals: transcript.finals, partials: [segment] }, segment };
    }
    case "segment": {
      const segment = segmentFromFields(frame, true, context);
      const keepsPartials = transcript.partials.every((partial) => partial.id !== segment.id);
      const partials = keepsPartials
        ? transcript.partials
        : transcript.partials.filter((partial) => partial.id !== segment.id);
      const at = transcript.finals.findIndex((final) => final.id === segment.id);
      const finals =
        at < 0
          ? [...transcript.finals, segment]
          : transcript.finals.map((final, index) => (index === at ? segment : final));
      return { transcript: { finals, partials }, segment };
    }
    case "speakers_update":
      return {
        transcript: { finals: finalsFromList(frame.segments, context), partials: [] },
        segment: null,
      };
    case "partial_reset":
      return { transcript: { finals: transcript.finals, partials: [] }, segment: null };
    default:
      return { transcript, segment: null };
  }
}
