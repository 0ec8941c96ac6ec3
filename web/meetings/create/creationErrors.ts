// What the form shows when the backend refuses a new meeting: the meeting that is already open,
// or the refusal's text made readable.
import type { ActiveMeeting } from "@/api/meetingLifecycle";
import { codeMessage } from "../recording/errorCodes";
import { errorCodeOf, positiveInteger } from "../stream/codedError";
import type { RecordingTexts } from "../recording/texts";

/** A refused creation: another meeting of the user is live, or a text to show. */
export type CreationFailure =
  { kind: "activeMeeting"; meeting: ActiveMeeting } | { kind: "message"; text: string };

const PROJECT_NOT_FOUND = "Project not found";

function detailOf(error: unknown): unknown {
  return (error as { response?: { data?: { detail?: unknown } } } | null)?.response?.data?.detail;
}

/** The text of a refusal's `detail`, or null when it carries none. */
function detailText(detail: unknown, texts: RecordingTexts): string | null {
  if (typeof detail === "object" && detail !== null) {
    const code = positiveInteger((detail as { error_code?: unknown }).error_code);
    return code === null ? null : codeMessage(code, texts);
  }
  if (typeof detail !== "string" || detail.trim() === "") return null;
  const code = errorCodeOf(detail.trim());
  if (code !== null) return codeMessage(code, texts);
  if (detail.includes(PROJECT_NOT_FOUND)) return detail;
  return detail.replace(/soniox/gi, texts.recordingServer);
}

/** How the form shows a failed creation; `fallback` when the refusal says nothing usable. */
export function creationFailure(
  error: unknown,
  texts: RecordingTexts,
  fallback: string,
): CreationFailure {
  const detail = detailOf(error);
  if (typeof detail === "object" && detail !== null) {
    const { code, meeting } = detail as { code?: unknown; meeting?: unknown };
    const id = (meeting as { id?: unknown } | null | undefined)?.id;
    if (code === "active_meeting_exists" && typeof id === "string") {
      return { kind: "activeMeeting", meeting: meeting as ActiveMeeting };
    }
  }
  return { kind: "message", text: detailText(detail, texts) ?? fallback };
}
