// End-of-utterance tuning the user chose for the speech provider, kept per browser. Every value is
// clamped on the way in and out, so a hand-edited or older entry can never reach the server raw.
import { readItem, writeItem } from "@/lib/storage";

/** Storage key of the tuning. */
export const endpointTuningKey = "tavrel:soniox-endpoint-tuning";

/** The three tuning values; null leaves the provider's default. */
export type EndpointTuning = {
  maxEndpointDelayMs: number | null;
  endpointSensitivity: number | null;
  endpointLatencyAdjustmentLevel: number | null;
};

/** Each value's range and how many decimals it keeps. */
const limits = {
  maxEndpointDelayMs: { min: 500, max: 3000, decimals: 0 },
  endpointSensitivity: { min: -1, max: 1, decimals: 1 },
  endpointLatencyAdjustmentLevel: { min: 0, max: 3, decimals: 0 },
} as const;

/**
 * What the recording server uses for a value left empty: its documented longest pause, and the
 * neutral middle of the other two ranges. The form shows them so an empty field reads as a value.
 */
export const endpointTuningDefaults: Readonly<Record<keyof EndpointTuning, number>> = {
  maxEndpointDelayMs: 2000,
  endpointSensitivity: 0,
  endpointLatencyAdjustmentLevel: 0,
};

function clampValue(value: unknown, limit: (typeof limits)[keyof typeof limits]): number | null {
  if (typeof value !== "number" || !Number.isFinite(value)) return null;
  const scale = 10 ** limit.decimals;
  const clamped = Math.min(limit.max, Math.max(limit.min, value));
  // Adding zero turns a rounded -0 into 0.
  return Math.round(clamped * scale) / scale + 0;
}

/** The tuning read from any value: missing or non-numeric fields become null, the rest clamped. */
export function clampEndpointTuning(value: unknown): EndpointTuning {
  const fields =
    typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
  return {
    maxEndpointDelayMs: clampValue(fields.maxEndpointDelayMs, limits.maxEndpointDelayMs),
    endpointSensitivity: clampValue(fields.endpointSensitivity, limits.endpointSensitivity),
    endpointLatencyAdjustmentLevel: clampValue(
      fields.endpointLatencyAdjustmentLevel,
      limits.endpointLatencyAdjustmentLevel,
    ),
  };
}

/** The stored tuning; all null when nothing readable is stored. */
export function readEndpointTuning(): EndpointTuning {
  const stored = readItem(endpointTuningKey);
  if (stored === null) return clampEndpointTuning(null);
  try {
    return clampEndpointTuning(JSON.parse(stored));
  } catch {
    return clampEndpointTuning(null);
  }
}

/** Stores the tuning clamped, and returns what was stored. */
export function writeEndpointTuning(tuning: EndpointTuning): EndpointTuning {
  const clamped = clampEndpointTuning(tuning);
  writeItem(endpointTuningKey, JSON.stringify(clamped));
  return clamped;
}
