// A meeting whose host blocked this user: remembered for the window's life, so that other views
// of the meeting need not ask the backend again.
import { writeItem } from "@/lib/storage";

/** The `detail.code` of a refusal to a blocked participant. */
export const blockedParticipantCode = "participant_blocked";

/** Session-storage key of a meeting that blocked this user. */
export function blockedMeetingKey(recordingId: string): string {
  return `tavrel.blockedRecording.${recordingId}`;
}

/** Notes that the meeting `recordingId` blocked this user. */
export function markBlocked(recordingId: string): void {
  writeItem(blockedMeetingKey(recordingId), "1", "session");
}
