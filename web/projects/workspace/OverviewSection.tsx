"use client";

// The overview section: the project's id, avatar, name, description, category, status and
// deadline.
import { useId, useState } from "react";
import { patchProject, uploadProjectAvatar } from "@/api/projects";
import { useTexts } from "@/i18n/LanguageProvider";
import { SelectField, TextAreaField, TextField } from "@/ui/FormControls";
import {
  normaliseCategory,
  normaliseStatus,
  projectCategories,
  projectStatuses,
} from "../projectModel";
import { projectTexts } from "../texts";
import {
  AVATAR_MAX_BYTES,
  deadlineDate,
  overviewPatch,
  type OverviewForm,
} from "./settingsPatches";
import type { SettingsProps } from "./settingsProps";
import { SettingsForm, useSectionSave } from "./SettingsSection";

/** The overview settings. */
export function OverviewSection({ project, rights, texts }: SettingsProps) {
  const record = project.record!;
  const listTexts = useTexts(projectTexts);
  const ids = {
    name: useId(),
    description: useId(),
    category: useId(),
    status: useId(),
    deadline: useId(),
    avatar: useId(),
  };
  const [form, setForm] = useState<OverviewForm>(() => ({
    name: record.name,
    description: record.description,
    category: normaliseCategory(record.category),
    status: normaliseStatus(record.status),
    deadline: deadlineDate(record.deadlineAt),
  }));
  const [avatar, setAvatar] = useState<File | null>(null);
  const save = useSectionSave();
  const set = (change: Partial<OverviewForm>) => setForm((current) => ({ ...current, ...change }));

  const submit = () => {
    void save.run(
      async () => {
        project.accept(await patchProject(record.id, overviewPatch(form)));
        if (avatar) {
          project.accept(await uploadProjectAvatar(record.id, avatar));
          setAvatar(null);
        }
      },
      texts.saved,
      texts.saveFailed,
    );
  };
  const chooseAvatar = (file: File | null) => {
    if (file && file.size > AVATAR_MAX_BYTES) {
      setAvatar(null);
      save.setOutcome({ tone: "error", text: texts.avatarTooLarge });
      return;
    }
    save.setOutcome(null);
    setAvatar(file);
  };

  return (
    <SettingsForm
      title={texts.overview}
      canSave={rights.editContent}
      readOnlyHint={texts.readOnly}
      save={save}
      incomplete={form.name.trim() === ""}
      submitLabel={texts.saveSettings}
      onSubmit={submit}
    >
      <p className="text-caption text-muted">
        {texts.projectId}: <span className="font-mono">{record.id}</span>
      </p>
      <div className="space-y-1.5">
        <label htmlFor={ids.avatar} className="block font-medium">
          {texts.avatar}
        </label>
        <input
          id={ids.avatar}
          type="file"
          accept="image/png,image/jpeg,image/gif,image/webp"
          onChange={(event) => chooseAvatar(event.target.files?.[0] ?? null)}
        />
        <p className="text-caption text-muted">{texts.avatarHint}</p>
      </div>
      <TextField
        id={ids.name}
        label={texts.name}
        required
        value={form.name}
        onChange={(event) => set({ name: event.target.value })}
      />
      <TextAreaField
        id={ids.description}
        label={texts.description}
        rows={3}
        value={form.description}
        onChange={(event) => set({ description: event.target.value })}
      />
      <div className="grid gap-4 sm:grid-cols-3">
        <SelectField
          id={ids.category}
          label={texts.category}
          value={form.category}
          onChange={(event) => set({ category: event.target.value })}
        >
          {projectCategories.map((value) => (
            <option key={value} value={value}>
              {listTexts.categories[value]}
            </option>
          ))}
        </SelectField>
        <SelectField
          id={ids.status}
          label={listTexts.status}
          value={form.status}
          onChange={(event) => set({ status: event.target.value })}
        >
          {projectStatuses.map((value) => (
            <option key={value} value={value}>
              {listTexts.statuses[value]}
            </option>
          ))}
        </SelectField>
        <TextField
          id={ids.deadline}
          label={texts.deadline}
          type="date"
          value={form.deadline}
          onChange={(event) => set({ deadline: event.target.value })}
        />
      </div>
    </SettingsForm>
  );
}
