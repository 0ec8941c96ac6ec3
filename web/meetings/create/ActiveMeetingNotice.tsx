// The message about another meeting of the user that blocks this one, names in bold, with the way
// to that meeting.
import Link from "next/link";
import type { ActiveMeeting } from "@/api/meetingLifecycle";
import { recordingHref } from "@/lib/routes";
import { useTexts } from "@/i18n/LanguageProvider";
import { linkClass } from "@/ui/FormControls";
import {
  activeMeetingTemplate,
  fillActiveMeetingMessage,
  type BlockedAction,
} from "./activeMeeting";
import { activeMeetingTexts } from "./texts";

/** The notice for `meeting` blocking `action` of user `userId`. */
export function ActiveMeetingNotice({
  meeting,
  userId,
  action,
}: {
  meeting: ActiveMeeting;
  userId: string;
  action: BlockedAction;
}) {
  const texts = useTexts(activeMeetingTexts);
  const template = activeMeetingTemplate(meeting, userId, action, texts.activeMeeting);
  return (
    <div role="alert" className="rounded-card border border-danger/40 bg-danger/10 p-3 text-danger">
      <p>
        {fillActiveMeetingMessage(template, meeting).map((part, index) =>
          part.bold ? <strong key={index}>{part.text}</strong> : part.text,
        )}
      </p>
      <Link href={recordingHref(meeting.id)} className={linkClass}>
        {texts.openThatMeeting}
      </Link>
    </div>
  );
}
