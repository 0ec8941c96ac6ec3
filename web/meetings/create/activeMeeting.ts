// Another live meeting of the user blocks starting or resuming this one: whether it does, and the
// message that names it (meeting and project in bold), for a user who runs it or only attends it.
import type { ActiveMeeting } from "@/api/meetingLifecycle";
import { meetingOperatorId } from "../setup/autoStart";
import type { ActiveMeetingMessages } from "./texts";

/** The user's active meeting when it is another one than `recordingId`, else null. */
export function blockingMeeting(
  active: ActiveMeeting | null,
  recordingId: string,
): ActiveMeeting | null {
  return active !== null && active.id !== recordingId ? active : null;
}

/** What the user was about to do when the other meeting blocked it. */
export type BlockedAction = "create" | "resume";

/** The message for `meeting` blocking `action`: the user runs that meeting or attends it. */
export function activeMeetingTemplate(
  meeting: ActiveMeeting,
  userId: string,
  action: BlockedAction,
  messages: ActiveMeetingMessages,
): string {
  const operating = meetingOperatorId(meeting) === userId;
  if (operating) return action === "create" ? messages.operatingCreate : messages.operatingResume;
  return action === "create" ? messages.attendingCreate : messages.attendingResume;
}

/** One run of a message's text; the names are bold. */
export type MessagePart = { text: string; bold: boolean };

/** Splits `template` at "{name}" and "{project}", filled with the meeting's names in bold. */
export function fillActiveMeetingMessage(template: string, meeting: ActiveMeeting): MessagePart[] {
  const values: Record<"name" | "project", string> = {
    name: meeting.name ?? "",
    project: meeting.project_name ?? "",
  };
  return template
    .split(/(\{name\}|\{project\})/)
    .filter((text) => text !== "")
    .map((text) => {
      if (text === "{name}") return { text: values.name, bold: true };
      if (text === "{project}") return { text: values.project, bold: true };
      return { text, bold: false };
    });
}
