// Reads the expiry of an access token without verifying it: the backend signs and checks tokens,
// the client only needs to know when to renew one.

function decodeBase64Url(part: string): string {
  const base64 = part.replace(/-/g, "+").replace(/_/g, "/");
  const padded = base64 + "=".repeat((4 - (base64.length % 4)) % 4);
  const binary = atob(padded);
  const bytes = Uint8Array.from(binary, (char) => char.charCodeAt(0));
  return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
}

/**
 * Seconds from `nowMs` until the token's "exp" claim; null when the token's middle part does not
 * decode as JSON or "exp" is not a number.
 */
export function secondsUntilExpiry(token: string, nowMs: number = Date.now()): number | null {
  const payload = token.split(".")[1];
  if (payload === undefined || payload === "") return null;
  try {
    const claims: unknown = JSON.parse(decodeBase64Url(payload));
    const exp = (claims as { exp?: unknown } | null)?.exp;
    return typeof exp === "number" && Number.isFinite(exp) ? exp - nowMs / 1000 : null;
  } catch {
    return null;
  }
}
