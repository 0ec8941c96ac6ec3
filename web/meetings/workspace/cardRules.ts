// What the floating meeting card shows and where it stands.
import type { ActiveMeeting, WorkspaceRecord } from "../context/workspaceTypes";

/** Layout figures of the floating cards. */
export const cardDefaults = {
  /** Narrower windows show no card. */
  minimumWindowWidth: 768,
  /** From this width the cards move left of centre, clear of the page's side panel. */
  offsetFromWidth: 1024,
  latestTextCharacters: 64,
  latestTranslationCharacters: 80,
} as const;

/** The state labels the card knows. */
export type CardStateLabel = "connecting" | "recording" | "paused" | "saving" | "done" | "ready";

/** The card's label of a meeting state. */
export function cardStateLabel(state: string): CardStateLabel {
  if (state === "connecting" || state === "recording" || state === "paused" || state === "done")
    return state;
  return state === "finalizing" ? "saving" : "ready";
}

/** `text` with its whitespace collapsed, cut to its last `count` characters behind "...". */
export function lastCharacters(text: string, count: number): string {
  const collapsed = text.replace(/\s+/g, " ").trim();
  return collapsed.length > count ? `...${collapsed.slice(-count)}` : collapsed;
}

/** The horizontal centre of the floating cards for a window `width` pixels wide. */
export function cardPosition(width: number): string {
  return width >= cardDefaults.offsetFromWidth ? "calc(50% - 150px)" : "50%";
}

/** Whether the floating card shows: the layer is hidden, the card not dismissed, the meeting not done. */
export function showsCard(
  record: WorkspaceRecord | null,
  summary: ActiveMeeting | null,
  dismissed: boolean,
  windowWidth: number,
): boolean {
  if (record === null || record.visible || dismissed) return false;
  return summary?.state !== "done" && windowWidth >= cardDefaults.minimumWindowWidth;
}
