"use client";

// Renaming, moving or deleting one meeting: the dialogs of the meeting page's menu, which the
// project page's meeting rows show too.
import { errorDetailText } from "@/api/errors";
import { deleteMeeting, fetchMoveTargets, moveMeeting, renameMeeting } from "@/api/recordings";
import { useTexts } from "@/i18n/LanguageProvider";
import { ConfirmDialog } from "@/ui/ConfirmDialog";
import { MoveDialog } from "@/ui/MoveDialog";
import { RenameDialog } from "@/ui/RenameDialog";
import { MoveWarnings } from "./MoveWarnings";
import { actionTexts } from "./texts";

/** What is done to the meeting. */
export type MeetingChange = "rename" | "move" | "delete";

/** Properties of a meeting's change dialog. */
export type MeetingChangeDialogProps = {
  change: MeetingChange;
  meeting: { id: string; name: string; projectId: string; hasSummary: boolean };
  /** Saved under `name`. */
  onRenamed(name: string): void;
  /** Moved: at once with false when the user cannot see the target project, else with true when
   *  the user closes the dialog that says where it went. */
  onMoved(canViewTarget: boolean): void;
  onDeleted(): void;
  onClose(): void;
};

/** The dialog of one change. */
export function MeetingChangeDialog({
  change,
  meeting,
  onRenamed,
  onMoved,
  onDeleted,
  onClose,
}: MeetingChangeDialogProps) {
  const texts = useTexts(actionTexts);
  if (change === "rename") {
    return (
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
          const saved = await renameMeeting(meeting.id, name);
          onRenamed(typeof saved?.name === "string" ? saved.name : name);
        }}
        errorText={(failure) => errorDetailText(failure) ?? texts.renameFailed}
        onClose={onClose}
      />
    );
  }
  if (change === "move") {
    return (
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
          <MoveWarnings recordingId={meeting.id} hasSummary={meeting.hasSummary} texts={texts} />
        }
        loadTargets={() => fetchMoveTargets(meeting.id)}
        move={async (target) => {
          const result = await moveMeeting(meeting.id, target.id, meeting.projectId);
          if (result.can_view_target === false) onMoved(false);
          return result.target_project_name;
        }}
        errorText={(failure) => errorDetailText(failure) ?? texts.moveFailed}
        onClose={onClose}
        onMoved={() => onMoved(true)}
      />
    );
  }
  return (
    <ConfirmDialog
      title={texts.deleteTitle}
      question={texts.deleteConfirm}
      confirmLabel={texts.delete}
      cancelLabel={texts.cancel}
      failedText={texts.deleteFailed}
      onConfirm={async () => {
        await deleteMeeting(meeting.id);
        onDeleted();
      }}
      onClose={onClose}
    />
  );
}
