"use client";

// One switch per kind of project notification.
import { useState } from "react";
import { patchProject } from "@/api/projects";
import { notificationKeys } from "./projectRecord";
import { notificationsPatch } from "./settingsPatches";
import type { SettingsProps } from "./settingsProps";
import { SettingsForm, useSectionSave } from "./SettingsSection";

/** The notification settings. */
export function NotificationsSection({ project, rights, texts }: SettingsProps) {
  const record = project.record!;
  const [values, setValues] = useState(record.notifications);
  const save = useSectionSave();
  const submit = () =>
    void save.run(
      async () => project.accept(await patchProject(record.id, notificationsPatch(values))),
      texts.notificationsSaved,
      texts.saveFailed,
    );
  return (
    <SettingsForm
      title={texts.notifications}
      canSave={rights.editContent}
      readOnlyHint={texts.readOnly}
      save={save}
      submitLabel={texts.save}
      onSubmit={submit}
      spacing="gap-2"
    >
      {notificationKeys.map((key) => (
        <label key={key} className="flex items-center justify-between gap-4 py-1">
          <span>{texts.notificationLabels[key]}</span>
          <input
            type="checkbox"
            role="switch"
            checked={values[key]}
            onChange={(event) => setValues((v) => ({ ...v, [key]: event.target.checked }))}
            className="size-5 accent-brand-600"
          />
        </label>
      ))}
    </SettingsForm>
  );
}
