"use client";

// One meeting's menu: open it, watch it anonymously, copy its link, and, for those who may
// change it, rename, move and delete it through the meetings feature's dialog.
import { MoreHorizontal } from "lucide-react";
import { useEffect, useState } from "react";
import type { MeetingRow } from "@/api/recordings";
import { publicRecordingUrl, recordingHref } from "@/lib/routes";
import { focusRing } from "@/ui/Button";
import { Menu, MenuItem, MenuLink, menuItemClass } from "@/ui/Menu";
import type { MeetingChange, RenderMeetingChange } from "./meetingSlots";
import type { WorkspaceTexts } from "./texts";

/** Properties of a meeting's menu. */
export type MeetingRowMenuProps = {
  meeting: MeetingRow;
  /** The name as the row shows it. */
  name: string;
  projectId: string;
  canChange: boolean;
  texts: WorkspaceTexts;
  /** The change dialog; without it the menu offers no changes. */
  renderMeetingChange?: RenderMeetingChange;
  onRenamed(name: string): void;
  /** The meeting was deleted or moved out of this project. */
  onGone(): void;
};

/** How long the copy result stays shown. */
const COPY_NOTICE_MS = 2000;

/** The "⋯" button of a meeting row and what it opens. */
export function MeetingRowMenu(props: MeetingRowMenuProps) {
  const { meeting, name, texts, renderMeetingChange } = props;
  const [change, setChange] = useState<MeetingChange | null>(null);
  const [copyNotice, setCopyNotice] = useState("");

  useEffect(() => {
    if (copyNotice === "") return;
    const timer = window.setTimeout(() => setCopyNotice(""), COPY_NOTICE_MS);
    return () => window.clearTimeout(timer);
  }, [copyNotice]);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(publicRecordingUrl(meeting.id));
      setCopyNotice(texts.linkCopied);
    } catch {
      setCopyNotice(texts.copyFailed);
    }
  };

  return (
    <div className="relative">
      {copyNotice !== "" && (
        <span
          role="status"
          className="absolute right-10 top-1 whitespace-nowrap text-caption text-muted"
        >
          {copyNotice}
        </span>
      )}
      <Menu
        label={texts.meetingActions(name)}
        button={<MoreHorizontal aria-hidden="true" className="size-4" />}
        buttonClassName={`rounded-control p-2 hover:bg-surface-muted ${focusRing}`}
        className="absolute right-0 z-20 mt-1 min-w-48 rounded-card border border-border bg-surface py-1 shadow-lg"
      >
        <MenuLink href={recordingHref(meeting.id)}>{texts.viewDetails}</MenuLink>
        <MenuLink href={recordingHref(meeting.id, { observe: true })}>
          {texts.viewAnonymously}
        </MenuLink>
        <MenuItem onSelect={() => void copy()}>{texts.copyLink}</MenuItem>
        {props.canChange && renderMeetingChange && (
          <>
            <MenuItem onSelect={() => setChange("rename")}>{texts.rename}</MenuItem>
            <MenuItem onSelect={() => setChange("move")}>{texts.moveMeeting}</MenuItem>
            <MenuItem
              onSelect={() => setChange("delete")}
              className={`${menuItemClass} text-danger`}
            >
              {texts.delete}
            </MenuItem>
          </>
        )}
      </Menu>
      {change !== null &&
        renderMeetingChange?.({
          change,
          meeting: {
            id: meeting.id,
            name: meeting.name ?? "",
            projectId: props.projectId,
            hasSummary:
              typeof meeting.meeting_summary === "string" && meeting.meeting_summary !== "",
          },
          onRenamed: props.onRenamed,
          onMoved: props.onGone,
          onDeleted: props.onGone,
          onClose: () => setChange(null),
        })}
    </div>
  );
}
