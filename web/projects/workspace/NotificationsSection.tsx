"use client";

// One switch per kind of project notification.
import { useState, type FormEvent } from "react";
import { patchProject } from "@/api/projects";
import { Button } from "@/ui/Button";
import { notificationKeys } from "./projectRecord";
import { notificationsPatch } from "./settingsPatches";
import type { SettingsProps } from "./SettingsTab";
import { SettingsSection, useSectionSave } from "./SettingsSection";

/** The notification settings. */
export function NotificationsSection({ project, rights, texts }: SettingsProps) {
  const record = project.record!;
  const [values, setValues] = useState(record.notifications);
  const save = useSectionSave();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!rights.editContent) return;
    void save.run(
      async () => project.accept(await patchProject(record.id, notificationsPatch(values))),
      texts.notificationsSaved,
      texts.saveFailed,
    );
  };
  return (
    <SettingsSection
      title={texts.notifications}
      readOnlyHint={rights.editContent ? null : texts.readOnly}
      outcome={save.outcome}
    >
      <form onSubmit={submit}>
        <fieldset disabled={!rights.editContent} className="flex flex-col gap-2">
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
          <div className="flex justify-end">
            <Button type="submit" variant="primary" disabled={!rights.editContent || save.busy}>
              {texts.save}
            </Button>
          </div>
        </fieldset>
      </form>
    </SettingsSection>
  );
}
