"use client";

// The default speech context of the project's new meetings.
import { useId, useState, type FormEvent } from "react";
import { patchProject } from "@/api/projects";
import { Button } from "@/ui/Button";
import { listedOrOther, speechDomains, speechTopics } from "@/api/speech";
import { meetingContextPatch } from "./settingsPatches";
import type { SettingsProps } from "./SettingsTab";
import { SettingsSection, useSectionSave } from "./SettingsSection";

const controlClass =
  "block w-full rounded-control border border-border bg-surface px-3 py-2 disabled:opacity-60";

/** The meeting context settings. */
export function ContextSection({ project, rights, texts }: SettingsProps) {
  const record = project.record!;
  const ids = { topic: useId(), domain: useId(), note: useId() };
  const [topic, setTopic] = useState<string>(() =>
    listedOrOther(speechTopics, record.meetingContext.topic),
  );
  const [domain, setDomain] = useState<string>(() =>
    listedOrOther(speechDomains, record.meetingContext.domain),
  );
  const [note, setNote] = useState(record.meetingContext.note ?? "");
  const save = useSectionSave();

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!rights.editContent) return;
    void save.run(
      async () =>
        project.accept(await patchProject(record.id, meetingContextPatch(topic, domain, note))),
      texts.contextSaved,
      texts.saveFailed,
    );
  };
  const select = (
    id: string,
    label: string,
    value: string,
    list: readonly string[],
    onChange: (v: string) => void,
  ) => (
    <div className="space-y-1.5">
      <label htmlFor={id} className="block font-medium">
        {label}
      </label>
      <select
        id={id}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        className={controlClass}
      >
        {list.map((entry) => (
          <option key={entry} value={entry}>
            {entry}
          </option>
        ))}
      </select>
    </div>
  );

  return (
    <SettingsSection
      title={texts.meetingContext}
      readOnlyHint={rights.editContent ? null : texts.readOnly}
      outcome={save.outcome}
    >
      <form onSubmit={submit}>
        <fieldset disabled={!rights.editContent} className="flex flex-col gap-4">
          <div className="grid gap-4 sm:grid-cols-2">
            {select(ids.topic, texts.topic, topic, speechTopics, setTopic)}
            {select(ids.domain, texts.domain, domain, speechDomains, setDomain)}
          </div>
          <div className="space-y-1.5">
            <label htmlFor={ids.note} className="block font-medium">
              {texts.notes}
            </label>
            <textarea
              id={ids.note}
              rows={3}
              value={note}
              onChange={(event) => setNote(event.target.value)}
              className={controlClass}
            />
          </div>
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
