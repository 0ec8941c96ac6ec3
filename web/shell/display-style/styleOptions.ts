// The choices of the display-style dialog.
import { DEFAULT_FONT_FAMILY } from "./displayStyle";

/** Font size limits in pixels. */
export const fontSizeLimits = { min: 12, max: 24, step: 1 } as const;

/** The eight families offered, with the label each is shown under. */
export const fontFamilyOptions: readonly { label: string; value: string }[] = [
  { label: "Inter / System", value: DEFAULT_FONT_FAMILY },
  { label: "System UI", value: 'system-ui, -apple-system, "Segoe UI", sans-serif' },
  { label: "Arial", value: "Arial, Helvetica, sans-serif" },
  { label: "Noto Sans", value: '"Noto Sans", sans-serif' },
  { label: "Noto Sans JP", value: '"Noto Sans JP", sans-serif' },
  { label: "Noto Serif", value: '"Noto Serif", serif' },
  { label: "Georgia", value: "Georgia, serif" },
  { label: "Courier New", value: '"Courier New", monospace' },
];

/** A typed size as a whole number of pixels within the limits; null when it is not a number. */
export function clampFontSize(typed: string | number): number | null {
  const value = typeof typed === "number" ? typed : Number(typed.trim() === "" ? NaN : typed);
  if (!Number.isFinite(value)) return null;
  return Math.min(fontSizeLimits.max, Math.max(fontSizeLimits.min, Math.round(value)));
}
