"use client";

// The meeting page's menu: export the transcript, and for those who manage the meeting rename,
// move, delete (not while live) and the share link.
import { MoreHorizontal } from "lucide-react";
import { useRouter } from "next/navigation";
import { useCallback, useState } from "react";
import { errorDetailText } from "@/api/errors";
import type { Meeting } from "@/api/meetingDetail";
import { fetchTranscriptText, type ShareState } from "@/api/meetingShare";
import { deleteMeeting, fetchMoveTargets, moveMeeting, renameMeeting } from "@/api/recordings";
import { fetchImportantSegments } from "@/api/transcriptPages";
import { useTexts } from "@/i18n/LanguageProvider";
import { projectHref } from "@/lib/routes";
import { focusRing } from "@/ui/Button";
import { ConfirmDialog } from "@/ui/ConfirmDialog";
import { FormMessage } from "@/ui/FormControls";
import { MoveDialog } from "@/ui/MoveDialog";
import { RenameDialog } from "@/ui/RenameDialog";
import { exportText, saveTextFile, transcriptFileName } from "./exportFile";
import { MoveWarnings } from "./MoveWarnings";
import { ShareDialog } from "./ShareDialog";
import { actionTexts } from "./texts";
import { useMenuDismissal } from "@/ui/useMenuDismissal";

/** How long "Meeting deleted." shows before the page leaves. */
export const DELETED_NOTICE_MS = 900;

/** Properties of the meeting menu. */
export type MeetingMenuProps = {
  meeting: Meeting;
  /** A session is running: the meeting cannot be deleted. */
  live: boolean;
  /** The user may rename, move, delete and share the meeting. */
  canManage: boolean;
  /** The meeting changed on the server (renamed, moved): the page reloads it. */
  onChanged(): void;
};

type Dialog = "rename" | "move" | "delete" | "share";

const itemClass = `block w-full px-3 py-2 text-left hover:bg-surface-muted ${focusRing}`;

function MenuItem({ label, onSelect }: { label: string; onSelect(): void }) {
  return (
    <li role="none">
      <button type="button" role="menuitem" onClick={onSelect} className={itemClass}>
        {label}
      </button>
    </li>
  );
}

/** The "⋯" menu in the meeting page's header. */
export function MeetingMenu({ meeting, live, canManage, onChanged }: MeetingMenuProps) {
  const texts = useTexts(actionTexts);
  const router = useRouter();
  const [open, setOpen] = useState(false);
  const closeMenu = useCallback(() => setOpen(false), []);
  const [dialog, setDialog] = useState<Dialog | null>(null);
  const [notice, setNotice] = useState<{ tone: "error" | "success"; text: string } | null>(null);
  const [share, setShare] = useState<ShareState>({
    share_enabled: meeting.share_enabled === true,
    share_token: meeting.share_token ?? null,
    share_auto_accept: meeting.share_auto_accept === true,
  });
  const root = useMenuDismissal(open, closeMenu);
  const meetingsTab = projectHref(meeting.project_id, { tab: "meetings" });

  const choose = (next: Dialog) => {
    setOpen(false);
    setNotice(null);
    setDialog(next);
  };
  const exportTranscript = async () => {
    setOpen(false);
    setNotice(null);
    const fileName = transcriptFileName(meeting.name, new Date());
    try {
      const [transcript, important] = await Promise.all([
        fetchTranscriptText(meeting.id),
        fetchImportantSegments(meeting.id),
      ]);
      const extras = {
        summary: meeting.meeting_summary,
        important,
        speakerLabels: meeting.speaker_labels,
      };
      const outcome = await saveTextFile(
        fileName,
        exportText(transcript, extras, texts.exportHeadings),
      );
      setNotice(
        outcome.kind === "saved"
          ? { tone: "success", text: texts.exportSaved(outcome.file) }
          : outcome.kind === "started"
            ? { tone: "success", text: texts.exportStarted(fileName) }
            : { tone: "error", text: texts.exportNotSaved(outcome.error) },
      );
    } catch (failure) {
      setNotice({ tone: "error", text: errorDetailText(failure) ?? texts.exportFailed });
    }
  };
  const deleteNow = async () => {
    await deleteMeeting(meeting.id);
    setNotice({ tone: "success", text: texts.deleted });
    window.setTimeout(
      () => router.push(meeting.project_id ? meetingsTab : "/dashboard"),
      DELETED_NOTICE_MS,
    );
  };

  return (
    <div ref={root} className="relative">
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-label={texts.menu}
        onClick={() => setOpen((value) => !value)}
        className={`rounded-control p-2 hover:bg-surface-muted ${focusRing}`}
      >
        <MoreHorizontal aria-hidden="true" className="size-5" />
      </button>
      {open && (
        <ul
          role="menu"
          aria-label={texts.menu}
          className="absolute right-0 z-20 mt-1 min-w-48 rounded-card border border-border bg-surface py-1 shadow-lg"
        >
          <MenuItem label={texts.exportTranscript} onSelect={() => void exportTranscript()} />
          {canManage && (
            <>
              <MenuItem label={texts.rename} onSelect={() => choose("rename")} />
              <MenuItem label={texts.move} onSelect={() => choose("move")} />
              <MenuItem label={texts.shareLink} onSelect={() => choose("share")} />
              {!live && <MenuItem label={texts.delete} onSelect={() => choose("delete")} />}
            </>
          )}
        </ul>
      )}
      {notice !== null && (
        <div className="absolute right-0 top-full z-10 mt-1 w-72">
          <FormMessage tone={notice.tone}>{notice.text}</FormMessage>
        </div>
      )}
      {dialog === "rename" && (
        <RenameDialog
          current={meeting.name}
          texts={{
            title: texts.renameTitle,
            label: texts.meetingName,
            save: texts.save,
            cancel: texts.cancel,
            close: texts.close,
          }}
          save={async (name) => {
            await renameMeeting(meeting.id, name);
            onChanged();
          }}
          errorText={(failure) => errorDetailText(failure) ?? texts.renameFailed}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog === "move" && (
        <MoveDialog
          texts={{
            title: texts.moveTitle,
            movedTitle: texts.moveComplete,
            target: texts.moveTarget,
            submit: texts.moveSubmit,
            cancel: texts.cancel,
            close: texts.close,
            loading: texts.loading,
            noTargets: texts.noMoveTargets,
            movedTo: texts.movedTo,
          }}
          warnings={
            <MoveWarnings
              recordingId={meeting.id}
              hasSummary={(meeting.meeting_summary ?? "") !== ""}
              texts={texts}
            />
          }
          loadTargets={() => fetchMoveTargets(meeting.id)}
          move={async (target) => {
            const result = await moveMeeting(meeting.id, target.id, meeting.project_id);
            if (result.can_view_target === false) router.push(meetingsTab);
            return result.target_project_name;
          }}
          errorText={(failure) => errorDetailText(failure) ?? texts.moveFailed}
          onClose={() => setDialog(null)}
          onMoved={onChanged}
        />
      )}
      {dialog === "delete" && (
        <ConfirmDialog
          title={texts.deleteTitle}
          question={texts.deleteConfirm}
          confirmLabel={texts.delete}
          cancelLabel={texts.cancel}
          failedText={texts.deleteFailed}
          onConfirm={deleteNow}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog === "share" && (
        <ShareDialog
          recordingId={meeting.id}
          share={share}
          texts={texts}
          onShare={setShare}
          onClose={() => setDialog(null)}
        />
      )}
    </div>
  );
}
