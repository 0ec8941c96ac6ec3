// Reading the backend's error replies, which carry `detail` as a code, a text or a list of
// validation items.
import type { AxiosError } from "axios";

// The same test as axios' own `isAxiosError`, without loading axios for it.
function isAxiosError(error: unknown): error is AxiosError {
  return (
    typeof error === "object" &&
    error !== null &&
    "isAxiosError" in error &&
    error.isAxiosError === true
  );
}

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

/** The reply's `detail.code` when `detail` is an object with a text code, else null. */
export function errorDetailCode(error: unknown): string | null {
  if (!isAxiosError(error)) return null;
  const detail: unknown = (error.response?.data as { detail?: unknown } | undefined)?.detail;
  const code: unknown = (detail as { code?: unknown } | null | undefined)?.code;
  return typeof code === "string" ? code : null;
}

/** The first `msg` of a reply whose `detail` is a list of validation items, else null. */
export function errorValidationMessage(error: unknown): string | null {
  if (!isAxiosError(error)) return null;
  const detail: unknown = (error.response?.data as { detail?: unknown } | undefined)?.detail;
  if (!Array.isArray(detail)) return null;
  const message: unknown = (detail[0] as { msg?: unknown } | null | undefined)?.msg;
  return typeof message === "string" && message.trim() !== "" ? message : null;
}
