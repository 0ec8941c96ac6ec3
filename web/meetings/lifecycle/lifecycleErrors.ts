// The text a failed resume, start or end shows: the server's own `detail` (a recording error code
// shown with its text, the speech provider's name replaced), else the action's fixed message.
import { errorDetailText } from "@/api/errors";
import { codeMessage } from "../recording/errorCodes";
import { errorCodeOf } from "../stream/codedError";
import type { RecordingTexts } from "../recording/texts";

/** The message for `error`, or `fallback` when the server gave no text. */
export function lifecycleErrorText(
  error: unknown,
  fallback: string,
  texts: RecordingTexts,
): string {
  const detail = errorDetailText(error);
  if (detail === null) return fallback;
  const code = errorCodeOf(detail.trim());
  if (code !== null) return codeMessage(code, texts);
  return detail.replace(/soniox/gi, texts.recordingServer);
}
