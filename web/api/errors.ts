// Reading the backend's error replies, which carry `detail` as a code, a text or a list of
// validation items.
import { isAxiosError } from "axios";

/** The reply's status code, or null when no reply arrived. */
export function errorStatus(error: unknown): number | null {
  return isAxiosError(error) ? (error.response?.status ?? null) : null;
}

/** The reply's `detail` when it is a text, else null. */
export function errorDetailText(error: unknown): string | null {
  if (!isAxiosError(error)) return null;
  const detail: unknown = (error.response?.data as { detail?: unknown } | undefined)?.detail;
  return typeof detail === "string" && detail.trim() !== "" ? detail : null;
}
