// The speakers the transcript filter offers, each under its display name and with its row count.
import type { MeetingSpeaker } from "@/api/meetingDetail";

/** One speaker as the filter shows it. */
export type SpeakerOption = { speaker: string; label: string; count: number };

/** `speaker`'s display name: its label from `speaker_labels` when it has a non-blank one. */
export function speakerLabel(speaker: string, labels: Record<string, string> | null | undefined) {
  const label = labels?.[speaker]?.trim();
  return label ? label : speaker;
}

/**
 * A finished meeting's speakers as the server lists them; otherwise the distinct speakers of
 * `rows`, sorted, with their row counts.
 */
export function speakerOptions(
  finished: boolean,
  serverSpeakers: MeetingSpeaker[],
  rows: Array<{ speaker: string }>,
  labels: Record<string, string> | null | undefined,
): SpeakerOption[] {
  if (finished) {
    return serverSpeakers.map(({ speaker, count }) => ({
      speaker,
      label: speakerLabel(speaker, labels),
      count: count ?? 0,
    }));
  }
  const counts = new Map<string, number>();
  for (const { speaker } of rows) counts.set(speaker, (counts.get(speaker) ?? 0) + 1);
  return [...counts.keys()]
    .sort((a, b) => a.localeCompare(b))
    .map((speaker) => ({
      speaker,
      label: speakerLabel(speaker, labels),
      count: counts.get(speaker) ?? 0,
    }));
}
