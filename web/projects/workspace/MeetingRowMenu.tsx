"use client";

// One meeting's menu: open it, watch it anonymously, copy its link, and, for those who may
// change it, rename, move and delete it.
import { MoreHorizontal } from "lucide-react";
import Link from "next/link";
import { useCallback, useEffect, useState } from "react";
import { errorDetailText } from "@/api/errors";
import {
  deleteMeeting,
  fetchMoveTargets,
  moveMeeting,
  renameMeeting,
  type MeetingRow,
} from "@/api/recordings";
import { publicRecordingUrl, recordingHref } from "@/lib/routes";
import { focusRing } from "@/ui/Button";
import { ConfirmDialog } from "@/ui/ConfirmDialog";
import { MoveDialog } from "@/ui/MoveDialog";
import { RenameDialog } from "@/ui/RenameDialog";
import type { WorkspaceTexts } from "./texts";
import { useMenuDismissal } from "@/ui/useMenuDismissal";

/** Properties of a meeting's menu. */
export type MeetingRowMenuProps = {
  meeting: MeetingRow;
  /** The name as the row shows it. */
  name: string;
  projectId: string;
  canChange: boolean;
  texts: WorkspaceTexts;
  onRenamed(name: string): void;
  /** The meeting was deleted or moved out of this project. */
  onGone(): void;
};

/** How long the copy result stays shown. */
const COPY_NOTICE_MS = 2000;

const itemClass = `block w-full px-3 py-2 text-left hover:bg-surface-muted ${focusRing}`;

/** One action of the menu that runs here rather than opening a page. */
function MenuAction({
  label,
  onSelect,
  danger = false,
}: {
  label: string;
  onSelect(): void;
  danger?: boolean;
}) {
  return (
    <li role="none">
      <button
        type="button"
        role="menuitem"
        onClick={onSelect}
        className={danger ? `${itemClass} text-danger` : itemClass}
      >
        {label}
      </button>
    </li>
  );
}

/** The "⋯" button of a meeting row and what it opens. */
export function MeetingRowMenu(props: MeetingRowMenuProps) {
  const { meeting, name, texts } = props;
  const [open, setOpen] = useState(false);
  const closeMenu = useCallback(() => setOpen(false), []);
  const [dialog, setDialog] = useState<"rename" | "move" | "delete" | null>(null);
  const [copyNotice, setCopyNotice] = useState("");
  const root = useMenuDismissal(open, closeMenu);

  useEffect(() => {
    if (copyNotice === "") return;
    const timer = window.setTimeout(() => setCopyNotice(""), COPY_NOTICE_MS);
    return () => window.clearTimeout(timer);
  }, [copyNotice]);

  const copy = async () => {
    setOpen(false);
    try {
      await navigator.clipboard.writeText(publicRecordingUrl(meeting.id));
      setCopyNotice(texts.linkCopied);
    } catch {
      setCopyNotice(texts.copyFailed);
    }
  };
  const failureText = (failure: unknown) => errorDetailText(failure) ?? texts.meetingChangeFailed;
  const renameTexts = {
    title: texts.renameTitle,
    label: texts.meetingName,
    save: texts.save,
    cancel: texts.cancel,
    close: texts.close,
  };
  const moveTexts = {
    title: texts.moveTitle,
    target: texts.targetProject,
    submit: texts.moveMeeting,
    cancel: texts.cancel,
    close: texts.close,
    loading: texts.loading,
    noTargets: texts.noMoveTargets,
    movedTo: texts.movedTo,
  };
  const choose = (next: "rename" | "move" | "delete") => {
    setOpen(false);
    setDialog(next);
  };

  return (
    <div ref={root} className="relative">
      {copyNotice !== "" && (
        <span
          role="status"
          className="absolute right-10 top-1 whitespace-nowrap text-caption text-muted"
        >
          {copyNotice}
        </span>
      )}
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-label={texts.meetingActions(name)}
        onClick={() => setOpen((value) => !value)}
        className={`rounded-control p-2 hover:bg-surface-muted ${focusRing}`}
      >
        <MoreHorizontal aria-hidden="true" className="size-4" />
      </button>
      {open && (
        <ul
          role="menu"
          className="absolute right-0 z-20 mt-1 min-w-48 rounded-card border border-border bg-surface py-1 shadow-lg"
        >
          <li role="none">
            <Link role="menuitem" href={recordingHref(meeting.id)} className={itemClass}>
              {texts.viewDetails}
            </Link>
          </li>
          <li role="none">
            <Link
              role="menuitem"
              href={recordingHref(meeting.id, { observe: true })}
              className={itemClass}
            >
              {texts.viewAnonymously}
            </Link>
          </li>
          <MenuAction label={texts.copyLink} onSelect={copy} />
          {props.canChange && (
            <>
              <MenuAction label={texts.rename} onSelect={() => choose("rename")} />
              <MenuAction label={texts.moveMeeting} onSelect={() => choose("move")} />
              <MenuAction label={texts.delete} onSelect={() => choose("delete")} danger />
            </>
          )}
        </ul>
      )}
      {dialog === "rename" && (
        <RenameDialog
          current={meeting.name ?? ""}
          texts={renameTexts}
          save={async (next) => {
            const saved = await renameMeeting(meeting.id, next);
            props.onRenamed(typeof saved?.name === "string" ? saved.name : next);
          }}
          errorText={failureText}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog === "move" && (
        <MoveDialog
          texts={moveTexts}
          loadTargets={() => fetchMoveTargets(meeting.id)}
          move={async (target) =>
            (await moveMeeting(meeting.id, target.id, props.projectId)).target_project_name
          }
          errorText={failureText}
          onClose={() => setDialog(null)}
          onMoved={props.onGone}
        />
      )}
      {dialog === "delete" && (
        <ConfirmDialog
          title={texts.delete}
          question={texts.deleteMeetingConfirm}
          confirmLabel={texts.delete}
          cancelLabel={texts.cancel}
          failedText={texts.meetingChangeFailed}
          onConfirm={async () => {
            await deleteMeeting(meeting.id);
            props.onGone();
          }}
          onClose={() => setDialog(null)}
        />
      )}
    </div>
  );
}
