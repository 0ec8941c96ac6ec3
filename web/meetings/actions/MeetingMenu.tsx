"use client";

// The meeting page's menu: export the transcript, and for those who manage the meeting rename,
// move, delete (not while live) and the share link.
import { MoreHorizontal } from "lucide-react";
import { useRouter } from "next/navigation";
import { useState } from "react";
import { errorDetailText } from "@/api/errors";
import type { Meeting } from "@/api/meetingDetail";
import { fetchTranscriptText, type ShareState } from "@/api/meetingShare";
import { fetchImportantSegments } from "@/api/transcriptPages";
import { useTexts } from "@/i18n/LanguageProvider";
import { projectHref } from "@/lib/routes";
import { focusRing } from "@/ui/Button";
import { FormMessage } from "@/ui/FormControls";
import { Menu, MenuItem } from "@/ui/Menu";
import { exportText, saveTextFile, transcriptFileName } from "./exportFile";
import { MeetingChangeDialog } from "./MeetingChangeDialog";
import { ShareDialog } from "./ShareDialog";
import { actionTexts } from "./texts";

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

/** The "⋯" menu in the meeting page's header. */
export function MeetingMenu({ meeting, live, canManage, onChanged }: MeetingMenuProps) {
  const texts = useTexts(actionTexts);
  const router = useRouter();
  const [dialog, setDialog] = useState<Dialog | null>(null);
  const [notice, setNotice] = useState<{ tone: "error" | "success"; text: string } | null>(null);
  const [share, setShare] = useState<ShareState>({
    share_enabled: meeting.share_enabled === true,
    share_token: meeting.share_token ?? null,
    share_auto_accept: meeting.share_auto_accept === true,
  });
  const meetingsTab = projectHref(meeting.project_id, { tab: "meetings" });

  const choose = (next: Dialog) => {
    setNotice(null);
    setDialog(next);
  };
  const exportTranscript = async () => {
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
  const showDeleted = () => {
    setNotice({ tone: "success", text: texts.deleted });
    window.setTimeout(
      () => router.push(meeting.project_id ? meetingsTab : "/dashboard"),
      DELETED_NOTICE_MS,
    );
  };

  return (
    <div className="relative">
      <Menu
        label={texts.menu}
        button={<MoreHorizontal aria-hidden="true" className="size-5" />}
        buttonClassName={`rounded-control p-2 hover:bg-surface-muted ${focusRing}`}
        className="absolute right-0 z-20 mt-1 min-w-48 rounded-card border border-border bg-surface py-1 shadow-lg"
      >
        <MenuItem onSelect={() => void exportTranscript()}>{texts.exportTranscript}</MenuItem>
        {canManage && (
          <>
            <MenuItem onSelect={() => choose("rename")}>{texts.rename}</MenuItem>
            <MenuItem onSelect={() => choose("move")}>{texts.move}</MenuItem>
            <MenuItem onSelect={() => choose("share")}>{texts.shareLink}</MenuItem>
            {!live && <MenuItem onSelect={() => choose("delete")}>{texts.delete}</MenuItem>}
          </>
        )}
      </Menu>
      {notice !== null && (
        <div className="absolute right-0 top-full z-10 mt-1 w-72">
          <FormMessage tone={notice.tone}>{notice.text}</FormMessage>
        </div>
      )}
      {dialog !== null && dialog !== "share" && (
        <MeetingChangeDialog
          change={dialog}
          meeting={{
            id: meeting.id,
            name: meeting.name,
            projectId: meeting.project_id,
            hasSummary: (meeting.meeting_summary ?? "") !== "",
          }}
          onRenamed={onChanged}
          onMoved={(canViewTarget) => (canViewTarget ? onChanged() : router.push(meetingsTab))}
          onDeleted={showDeleted}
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
