// Addresses of the speech server. The stream origin is an http(s) origin; WebSockets use the same
// host with the ws(s) scheme, and a page served from the local machine also tries a development
// server on port 8002.
import { buildSettings } from "@/lib/config";

/** Where the addresses are derived from; tests pass their own. */
export type StreamEnvironment = {
  /** The speech server's origin. */
  streamOrigin: string;
  /** Host name of the page itself. */
  pageHostname: string;
};

const LOCAL_HOSTS = new Set(["localhost", "127.0.0.1"]);
const DEVELOPMENT_PORT = 8002;

function currentEnvironment(): StreamEnvironment {
  return {
    streamOrigin: buildSettings.streamOrigin,
    pageHostname: typeof window === "undefined" ? "" : window.location.hostname,
  };
}

function toWebSocketScheme(origin: string): string {
  return origin.replace(/^https:/i, "wss:").replace(/^http:/i, "ws:");
}

function toHttpScheme(address: string): string {
  return address.replace(/^wss:/i, "https:").replace(/^ws:/i, "http:");
}

/** The WebSocket addresses to try, in order, for a speech-server path such as "/api/v1/ws/live/7". */
export function streamUrls(path: string, env: StreamEnvironment = currentEnvironment()): string[] {
  const candidates: string[] = [];
  const origin = toWebSocketScheme(env.streamOrigin.trim().replace(/\/+$/, ""));
  if (origin !== "") candidates.push(`${origin}${path}`);
  if (LOCAL_HOSTS.has(env.pageHostname)) {
    candidates.push(`ws://${env.pageHostname}:${DEVELOPMENT_PORT}${path}`);
  }
  return [...new Set(candidates.filter((address) => address !== ""))];
}

/** The same addresses with http(s) schemes, for the speech server's HTTP calls. */
export function streamHttpUrls(
  path: string,
  env: StreamEnvironment = currentEnvironment(),
): string[] {
  return [...new Set(streamUrls(path, env).map(toHttpScheme))];
}
