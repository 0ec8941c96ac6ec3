// A stand-in for the REST backend in unit tests: an axios adapter that answers from a handler
// and records every request as the backend would receive it.
import axios, {
  AxiosError,
  AxiosHeaders,
  type AxiosAdapter,
  type AxiosResponse,
  type InternalAxiosRequestConfig,
} from "axios";
import { apiClient } from "../client";

/** A request as the backend sees it. */
export type RecordedRequest = {
  method: string;
  path: string;
  headers: Record<string, string>;
  /** Header names in the order they were set. */
  headerOrder: string[];
  body: unknown;
  timeout: number | undefined;
  withCredentials: boolean | undefined;
};

/** What the handler answers. */
export type FakeReply = { status: number; data?: unknown };

/** Answers one request. */
export type FakeHandler = (request: RecordedRequest) => FakeReply | Promise<FakeReply>;

function recordOf(config: InternalAxiosRequestConfig): RecordedRequest {
  const headers = AxiosHeaders.from(config.headers);
  const plain: Record<string, string> = {};
  for (const [name, value] of Object.entries(headers.toJSON())) plain[name] = String(value);
  const url = new URL(config.url ?? "", `${config.baseURL ?? "https://unused.invalid"}/`);
  let body: unknown = undefined;
  if (typeof config.data === "string" && config.data !== "") body = JSON.parse(config.data);
  else if (config.data instanceof FormData) body = config.data;
  return {
    method: (config.method ?? "get").toUpperCase(),
    path: url.pathname,
    headers: plain,
    headerOrder: Object.keys(plain),
    body,
    timeout: config.timeout,
    withCredentials: config.withCredentials,
  };
}

/**
 * Routes `apiClient` and the plain axios client to `handler`; returns the list that collects the
 * requests in arrival order.
 */
export function installFakeBackend(handler: FakeHandler): RecordedRequest[] {
  const requests: RecordedRequest[] = [];
  const adapter: AxiosAdapter = async (config) => {
    const request = recordOf(config);
    requests.push(request);
    const reply = await handler(request);
    const response: AxiosResponse = {
      status: reply.status,
      statusText: String(reply.status),
      data: reply.data ?? "",
      headers: {},
      config,
    };
    if (reply.status >= 200 && reply.status < 300) return response;
    throw new AxiosError(
      `Request failed with status code ${reply.status}`,
      AxiosError.ERR_BAD_RESPONSE,
      config,
      null,
      response,
    );
  };
  apiClient.defaults.adapter = adapter;
  axios.defaults.adapter = adapter;
  return requests;
}

/** A token whose payload carries `exp` (seconds since 1970). */
export function tokenExpiringAt(exp: number, marker = "sig"): string {
  const payload = btoa(JSON.stringify({ exp, sub: "u1" }))
    .replace(/\+/g, "-")
    .replace(/\//g, "_")
    .replace(/=+$/, "");
  return `eyJhbGciOiJIUzI1NiJ9.${payload}.${marker}`;
}

/** A promise with its resolver outside, to hold a reply until the test releases it. */
export function deferred<T = void>(): { promise: Promise<T>; resolve(value: T): void } {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => {
    resolve = done;
  });
  return { promise, resolve };
}
