// The one HTTP client for the REST backend. It adds credentials and the client's identity to
// every request, keeps the in-memory project lists honest after changes, renews an expired access
// token once per request, and turns a session that cannot be renewed into "tavrel:auth-expired".
import axios, {
  AxiosHeaders,
  type AxiosError,
  type AxiosResponse,
  type InternalAxiosRequestConfig,
} from "axios";
import { buildSettings } from "@/lib/config";
import { getDeviceId } from "./device";
import { clearProjectLists, forgetDeletedProject, forgetMovedProject } from "./projectListCache";
import { isSigningOut, sessionCounter } from "./sessionState";
import { storageArea } from "@/lib/storage";
import { AUTH_EXPIRED_EVENT, PROJECT_DELETED_EVENT } from "./events";
import {
  clearStoredSession,
  readAccessToken,
  readRefreshToken,
  storeTokens,
  storeUser,
} from "./sessionStore";
import { secondsUntilExpiry } from "./token";
import type { SessionReply } from "./types";

export { secondsUntilExpiry } from "./token";
export { resolveMediaUrl } from "./media";

/** Settings of the session layer. */
export const sessionDefaults = {
  /** `reuseIfFresh` keeps a token with more than this many seconds left. */
  reuseIfFreshSeconds: 720,
  refreshPath: "/api/v1/auth/refresh",
} as const;

type RetriableConfig = InternalAxiosRequestConfig & { tavrelRetried?: boolean };

/** The REST client: API origin, cookies allowed, JSON bodies, no time-out of its own. */
export const apiClient = axios.create({
  baseURL: buildSettings.apiOrigin,
  withCredentials: true,
  headers: { "Content-Type": "application/json" },
});

function bearer(token: string): string {
  return `Bearer ${token}`;
}

/** Removes the stored session and the token the client holds from a renewal. */
export function clearSession(): void {
  clearStoredSession();
  // A default left behind would keep sending the old token once the session is gone.
  delete apiClient.defaults.headers.common.Authorization;
}

function endSession(): void {
  clearSession();
  if (typeof window !== "undefined") window.dispatchEvent(new Event(AUTH_EXPIRED_EVENT));
}

function addIdentityHeaders(config: InternalAxiosRequestConfig): InternalAxiosRequestConfig {
  const headers = AxiosHeaders.from(config.headers);
  const token = readAccessToken();
  // A request may carry its own Authorization (sign-out sends the token it saved beforehand).
  const authorization = token ? bearer(token) : headers.get("Authorization");
  const deviceId = getDeviceId(storageArea());
  const values: Array<[string, string | null | undefined]> = [
    ["Authorization", typeof authorization === "string" ? authorization : null],
    ["X-App-Type", "web"],
    ["X-App-Version", buildSettings.clientVersion],
    ["X-App-Platform", buildSettings.isDesktopApp ? "desktop" : "web"],
    ["X-Device-Id", deviceId],
  ];
  // Deleting first places the five headers after any others, in the order above.
  for (const [name] of values) headers.delete(name);
  for (const [name, value] of values) if (value) headers.set(name, value);
  // Under the JSON default a form would leave flattened into JSON; without it the browser sends
  // the form as multipart with its boundary.
  if (config.data instanceof FormData) headers.delete("Content-Type");
  config.headers = headers;
  return config;
}

function pathOf(config: InternalAxiosRequestConfig): string {
  try {
    return new URL(config.url ?? "", `${buildSettings.apiOrigin}/`).pathname;
  } catch {
    return "";
  }
}

const DELETED_PROJECT = /^\/api\/v1\/(?:master\/)?projects\/([^/]+)$/;
const MOVED_PROJECT = /^\/api\/v1\/projects\/[^/]+\/parent$/;
const PROJECT_OR_RECORDING_CHANGE = /^\/api\/v1\/(?:projects|recordings)(?:\/[^/]+)?$/;
const CHANGING_METHODS = new Set(["post", "put", "patch", "delete"]);

function noteSuccessfulChange(response: AxiosResponse): AxiosResponse {
  const method = (response.config.method ?? "get").toLowerCase();
  if (!CHANGING_METHODS.has(method)) return response;
  const path = pathOf(response.config);
  const deleted = method === "delete" ? DELETED_PROJECT.exec(path) : null;
  if (deleted?.[1] !== undefined) {
    const projectId = decodeURIComponent(deleted[1]);
    forgetDeletedProject(projectId);
    if (typeof window !== "undefined") {
      window.dispatchEvent(new CustomEvent(PROJECT_DELETED_EVENT, { detail: projectId }));
    }
  } else if (method === "patch" && MOVED_PROJECT.test(path)) {
    forgetMovedProject();
  } else if (PROJECT_OR_RECORDING_CHANGE.test(path)) {
    clearProjectLists();
  }
  return response;
}

// Calls that carry their own e-mail and password: their 401 means "wrong password" and belongs to
// the form that sent it, never to the signed-in session.
const OWN_CREDENTIAL_PATHS: ReadonlySet<string> = new Set([
  "/api/v1/auth/login",
  "/api/v1/auth/register",
  "/api/v1/auth/delete-pending-account",
  "/api/v1/extension/oauth/authorize-account",
]);

function carriesOwnCredentials(config: InternalAxiosRequestConfig): boolean {
  return OWN_CREDENTIAL_PATHS.has(pathOf(config));
}

async function retryAfterRefresh(error: AxiosError): Promise<AxiosResponse> {
  const config = error.config as RetriableConfig | undefined;
  if (error.response?.status !== 401 || !config || carriesOwnCredentials(config)) throw error;
  if (config.tavrelRetried) {
    endSession();
    throw error;
  }
  config.tavrelRetried = true;
  const token = await refreshAccessToken();
  if (!token) {
    endSession();
    throw error;
  }
  config.headers.set("Authorization", bearer(token));
  return apiClient.request(config);
}

apiClient.interceptors.request.use(addIdentityHeaders);
apiClient.interceptors.response.use(noteSuccessfulChange, retryAfterRefresh);

/** Options of `refreshAccessToken`. */
export type RefreshOptions = {
  /** Return the stored token instead when it has more than 720 seconds left. */
  reuseIfFresh?: boolean;
};

let refreshInFlight: Promise<string | null> | null = null;

async function requestNewToken(): Promise<string | null> {
  const counterAtStart = sessionCounter();
  const refreshToken = readRefreshToken();
  try {
    // The plain client: no identity headers and no retry, so a failing refresh cannot loop.
    const response = await axios.post<SessionReply>(
      `${buildSettings.apiOrigin}${sessionDefaults.refreshPath}`,
      refreshToken ? { refresh_token: refreshToken } : {},
      { withCredentials: true },
    );
    if (isSigningOut() || sessionCounter() !== counterAtStart) return null;
    const reply = response.data;
    if (typeof reply?.access_token !== "string" || reply.access_token === "") return null;
    storeTokens(reply);
    if (reply.user) storeUser(reply.user);
    apiClient.defaults.headers.common.Authorization = bearer(reply.access_token);
    return reply.access_token;
  } catch {
    return null;
  }
}

/**
 * Renews the access token; every caller during a running renewal shares its result. Returns the
 * token, or null when there is none to be had (or a sign-out began meanwhile).
 */
export async function refreshAccessToken(options: RefreshOptions = {}): Promise<string | null> {
  if (isSigningOut()) return null;
  if (options.reuseIfFresh) {
    const stored = readAccessToken();
    const left = stored === null ? null : secondsUntilExpiry(stored);
    if (stored !== null && left !== null && left > sessionDefaults.reuseIfFreshSeconds) {
      return stored;
    }
  }
  if (refreshInFlight === null) {
    refreshInFlight = requestNewToken().finally(() => {
      refreshInFlight = null;
    });
  }
  return refreshInFlight;
}
