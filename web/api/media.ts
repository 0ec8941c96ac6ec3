// Addresses of images the backend stores under its own origin.
import { buildSettings } from "@/lib/config";

const ABSOLUTE = /^(https?:|data:|blob:)/i;
const API_MEDIA_PREFIXES = ["/uploads/", "/project-design-assets/"] as const;

/**
 * An image address of a presentation or design: absolute addresses stay as they are, backend
 * upload paths get the API origin, anything else is returned trimmed and unchanged.
 */
export function resolveMediaUrl(
  value: string,
  apiOrigin: string = buildSettings.apiOrigin,
): string {
  const trimmed = value.trim();
  if (trimmed === "" || ABSOLUTE.test(trimmed)) return trimmed;
  if (API_MEDIA_PREFIXES.some((prefix) => trimmed.startsWith(prefix)))
    return `${apiOrigin}${trimmed}`;
  return trimmed;
}

/**
 * A user picture address: absolute addresses as they are, a path beginning with "/" on the API
 * origin; null when there is no picture.
 */
export function resolveAvatarUrl(
  value: string | null | undefined,
  apiOrigin: string = buildSettings.apiOrigin,
): string | null {
  const trimmed = (value ?? "").trim();
  if (trimmed === "") return null;
  if (ABSOLUTE.test(trimmed)) return trimmed;
  return trimmed.startsWith("/") ? `${apiOrigin}${trimmed}` : null;
}
