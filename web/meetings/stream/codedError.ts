// How a recording error code travels inside the client: as the error text "RECORDING_ERROR:<code>",
// which the sockets raise and the pages read back.

/** Prefix of an error that carries a recording error code. */
export const RECORDING_ERROR_PREFIX = "RECORDING_ERROR:";

/** The error text carrying `code`. */
export function recordingError(code: number): string {
  return `${RECORDING_ERROR_PREFIX}${code}`;
}

/** A positive whole number given as a number or as its decimal text, else null. */
export function positiveInteger(value: unknown): number | null {
  const number =
    typeof value === "number"
      ? value
      : typeof value === "string" && /^\s*\d+\s*$/.test(value)
        ? Number(value)
        : NaN;
  return Number.isInteger(number) && number > 0 ? number : null;
}

/** The code an error text carries ("RECORDING_ERROR:532" → 532), else null. */
export function errorCodeOf(error: string | null | undefined): number | null {
  if (typeof error !== "string" || !error.startsWith(RECORDING_ERROR_PREFIX)) return null;
  const rest = error.slice(RECORDING_ERROR_PREFIX.length);
  return /^\d+$/.test(rest) ? positiveInteger(rest) : null;
}
