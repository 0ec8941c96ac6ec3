// What the project page draws from the meetings feature, which the route passes in: the creation
// form and the dialog that renames, moves or deletes one meeting.
import type { ReactNode } from "react";
import type { MeetingContext } from "./projectRecord";

/** What the meetings feature's creation form gets from the project page. */
export type NewMeetingProps = {
  projectId: string;
  projectName: string;
  meetingContext: MeetingContext;
  onClose(): void;
};

/** Draws the creation form. */
export type RenderNewMeeting = (props: NewMeetingProps) => ReactNode;

/** What is done to a meeting of the list. */
export type MeetingChange = "rename" | "move" | "delete";

/** What the meetings feature's change dialog gets from a meeting row. */
export type MeetingChangeProps = {
  change: MeetingChange;
  meeting: { id: string; name: string; projectId: string; hasSummary: boolean };
  onRenamed(name: string): void;
  /** Moved out of this project. */
  onMoved(): void;
  onDeleted(): void;
  onClose(): void;
};

/** Draws the change dialog. */
export type RenderMeetingChange = (props: MeetingChangeProps) => ReactNode;
