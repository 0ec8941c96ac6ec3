"use client";

// Deletes the project after one more question, then returns to the dashboard.
import { useRouter } from "next/navigation";
import { useState } from "react";
import { errorDetailCode } from "@/api/errors";
import { deleteProject } from "@/api/projects";
import { Button } from "@/ui/Button";
import { ConfirmDialog } from "@/ui/ConfirmDialog";
import { dropStoredProject } from "./projectStore";
import type { SettingsProps } from "./settingsProps";
import { SettingsSection } from "./SettingsSection";

/** The delete section. */
export function DeleteSection({ project, texts }: SettingsProps) {
  const record = project.record!;
  const router = useRouter();
  const [asking, setAsking] = useState(false);
  return (
    <SettingsSection title={texts.deleteProject} readOnlyHint={null} outcome={null}>
      <div className="flex justify-end">
        <Button variant="danger" onClick={() => setAsking(true)}>
          {texts.deleteProject}
        </Button>
      </div>
      {asking && (
        <ConfirmDialog
          title={texts.deleteProject}
          question={texts.deleteProjectConfirm}
          confirmLabel={texts.deleteProject}
          cancelLabel={texts.cancel}
          failedText={(error) =>
            errorDetailCode(error) === "subprojects_owned_by_others"
              ? texts.deleteBlockedBySubprojects
              : texts.deleteFailed
          }
          onConfirm={async () => {
            await deleteProject(record.id);
            dropStoredProject(record.id);
            router.push("/dashboard");
          }}
          onClose={() => setAsking(false)}
        />
      )}
    </SettingsSection>
  );
}
