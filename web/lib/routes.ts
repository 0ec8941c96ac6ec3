// Builders for every in-app link. Identifiers always travel in the query string because the
// exported site has only one pre-rendered document per route; path-parameter addresses
// (/recordings/abc) exist on the public web origin only.
import { buildSettings } from "./config";

/** A query value; null, undefined and "" are left out of the address. */
export type QueryValue = string | number | boolean | null | undefined;

/** Query parameters in the order they are written. */
export type QueryParams = Readonly<Record<string, QueryValue>>;

const SHARE_TOKEN = /^[A-Za-z0-9_-]{1,256}$/;
const RECORDING_SHARE_PREFIX = "/recordings/share/";
// Redirect targets are resolved against an origin no real address can have, so that any value
// escaping to another origin is recognised.
const PLACEHOLDER_ORIGIN = "https://internal.tavrel.invalid";
const DEFAULT_FALLBACK = "/dashboard";
const STARTS_LIKE_ANOTHER_ORIGIN = /^[/\\]{2}/;

function withQuery(path: string, entries: ReadonlyArray<readonly [string, QueryValue]>): string {
  const query = new URLSearchParams();
  for (const [name, value] of entries) {
    if (value === null || value === undefined || value === "") continue;
    query.append(name, String(value));
  }
  const text = query.toString();
  return text === "" ? path : `${path}?${text}`;
}

/** Whether a share token has 1 to 256 letters, digits, "_" or "-". */
export function isValidShareToken(token: string): boolean {
  return SHARE_TOKEN.test(token);
}

/** "/projects/detail?id=<id>" followed by the extra parameters (for example "tab"). */
export function projectHref(projectId: QueryValue, extra: QueryParams = {}): string {
  return withQuery("/projects/detail", [["id", projectId], ...Object.entries(extra)]);
}

/** "/recordings/detail?id=<id>", with "observe=1" to watch a running meeting without taking over. */
export function recordingHref(
  recordingId: QueryValue,
  options: { observe?: boolean } = {},
): string {
  return withQuery("/recordings/detail", [
    ["id", recordingId],
    ["observe", options.observe ? 1 : null],
  ]);
}

/** The help page's answers on microphone errors, searched for a recording error `code`. */
export function captureErrorHelpHref(code: number): string {
  return withQuery("/faq", [
    ["topic", "mic-errors"],
    ["code", code],
  ]);
}

/** The signed-in user's own profile with the given parameters ("tab", "from"). */
export function profileHref(params: QueryParams = {}): string {
  return withQuery("/profile", Object.entries(params));
}

/** Another user's public profile, "/profile/detail?id=<id>", then the extra parameters. */
export function publicProfileHref(userId: QueryValue, extra: QueryParams = {}): string {
  return withQuery("/profile/detail", [["id", userId], ...Object.entries(extra)]);
}

/** A meeting's address on the public web origin, for copying. */
export function publicRecordingUrl(recordingId: string | number): string {
  return `${buildSettings.publicWebOrigin}/recordings/${encodeURIComponent(String(recordingId))}`;
}

/** A shared presentation's address on the public web origin (it has no in-app form). */
export function presentationShareUrl(token: string): string {
  return `${buildSettings.publicWebOrigin}/presentations/share/${encodeURIComponent(token)}`;
}

function httpOrigin(address: string | null | undefined): string | null {
  if (!address) return null;
  try {
    const url = new URL(address);
    return url.protocol === "http:" || url.protocol === "https:" ? url.origin : null;
  } catch {
    return null;
  }
}

/**
 * The share address of a meeting on the first of `primaryBase`, `secondaryBase` and the public
 * web origin that is an http(s) address; "" for an invalid token or when no base qualifies.
 */
export function recordingShareUrl(
  token: string,
  primaryBase?: string | null,
  secondaryBase?: string | null,
): string {
  if (!isValidShareToken(token)) return "";
  const bases = [primaryBase, secondaryBase, buildSettings.publicWebOrigin];
  const origin = bases.map(httpOrigin).find((candidate) => candidate !== null);
  return origin ? `${origin}${RECORDING_SHARE_PREFIX}${encodeURIComponent(token)}` : "";
}

/**
 * The in-app route for a meeting share address on the public web origin
 * ("/recordings/share/detail?token=<token>"), or null for any other address or a bad token.
 */
export function shareLinkToRoute(address: string): string | null {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return null;
  }
  if (url.origin !== buildSettings.publicWebOrigin) return null;
  if (!url.pathname.startsWith(RECORDING_SHARE_PREFIX)) return null;
  let token: string;
  try {
    token = decodeURIComponent(url.pathname.slice(RECORDING_SHARE_PREFIX.length));
  } catch {
    return null;
  }
  if (!isValidShareToken(token)) return null;
  return withQuery("/recordings/share/detail", [["token", token]]);
}

/**
 * `path` when it stays on this client's own origin (path, query and fragment as resolved),
 * else `fallback`. Every redirect target taken from an address goes through this.
 */
export function safeInternalPath(
  path: string | null | undefined,
  fallback: string = DEFAULT_FALLBACK,
): string {
  const value = (path ?? "").trim();
  if (!value.startsWith("/") || value.startsWith("//") || value.includes("\\")) return fallback;
  let resolved: URL;
  try {
    resolved = new URL(value, PLACEHOLDER_ORIGIN);
  } catch {
    return fallback;
  }
  if (resolved.origin !== PLACEHOLDER_ORIGIN) return fallback;
  const target = `${resolved.pathname}${resolved.search}${resolved.hash}`;
  // Dot segments and encoded dots can collapse into "//host", which a browser reads as another
  // origin; such a result is as unsafe as the input would have been.
  return STARTS_LIKE_ANOTHER_ORIGIN.test(target) ? fallback : target;
}

/** Whether a path belongs to a meeting page (those are drawn without the full shell). */
export function isRecordingPath(path: string): boolean {
  return path.startsWith("/recordings/");
}
