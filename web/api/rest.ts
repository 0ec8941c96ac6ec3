// The REST calls' entry point. The HTTP client (axios and its interceptors) is loaded with the
// first call rather than with the page: painting a page never needs it.
import type { AxiosInstance, AxiosRequestConfig, AxiosResponse } from "axios";
import { clearStoredSession } from "./sessionStore";

type ClientModule = typeof import("./client");

let loaded: ClientModule | null = null;
let loading: Promise<ClientModule> | null = null;

function client(): Promise<AxiosInstance> {
  loading ??= import("./client").then((module) => (loaded = module));
  return loading.then((module) => module.apiClient);
}

/** The REST client's calls, each loading the client first when it is not loaded yet. */
export const rest = {
  get: <T = unknown>(url: string, config?: AxiosRequestConfig): Promise<AxiosResponse<T>> =>
    client().then((api) => api.get<T>(url, config)),
  post: <T = unknown>(
    url: string,
    data?: unknown,
    config?: AxiosRequestConfig,
  ): Promise<AxiosResponse<T>> => client().then((api) => api.post<T>(url, data, config)),
  patch: <T = unknown>(
    url: string,
    data?: unknown,
    config?: AxiosRequestConfig,
  ): Promise<AxiosResponse<T>> => client().then((api) => api.patch<T>(url, data, config)),
  delete: <T = unknown>(url: string, config?: AxiosRequestConfig): Promise<AxiosResponse<T>> =>
    client().then((api) => api.delete<T>(url, config)),
};

/**
 * Removes the stored session; once the client is loaded, also the token it may hold from a
 * renewal (before that it holds none).
 */
export function clearSession(): void {
  if (loaded !== null) loaded.clearSession();
  else clearStoredSession();
}
