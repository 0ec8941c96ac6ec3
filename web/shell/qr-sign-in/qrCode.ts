// Timing and rendering of the one-time sign-in code.
import { qrImageUrl } from "@/lib/qrImage";

/** Settings of the "My QR" dialog. */
export const qrDefaults = {
  pollMs: 3000,
  tickMs: 1000,
  imageWidth: 240,
  margin: 1,
  linkPrefix: "tavrel://qr-login?token=",
  /** Used when the backend's `expires_in` is missing or unusable (the intro text says 2 minutes). */
  fallbackLifetimeSeconds: 120,
} as const;

/**
 * How long a new code lives, in milliseconds. A missing, zero, negative or non-numeric
 * `expires_in` would count down to 0 at once and create codes in a loop, or show "NaN".
 */
export function codeLifetimeMs(expiresIn: unknown): number {
  const seconds =
    typeof expiresIn === "number" && Number.isFinite(expiresIn) && expiresIn > 0
      ? expiresIn
      : qrDefaults.fallbackLifetimeSeconds;
  return seconds * 1000;
}

/** Whole seconds left until `expiresAtMs` at `nowMs`, never below 0. */
export function secondsLeft(expiresAtMs: number, nowMs: number): number {
  return Math.max(0, Math.ceil((expiresAtMs - nowMs) / 1000));
}

/** The text the QR code carries. */
export function qrLoginLink(token: string): string {
  return `${qrDefaults.linkPrefix}${token}`;
}

/** An image address of the sign-in code as SVG. */
export function qrLoginImageUrl(token: string): Promise<string> {
  return qrImageUrl(qrLoginLink(token), {
    width: qrDefaults.imageWidth,
    margin: qrDefaults.margin,
  });
}
