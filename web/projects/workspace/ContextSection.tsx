"use client";

// The default speech context of the project's new meetings.
import { useId, useState } from "react";
import { patchProject } from "@/api/projects";
import { listedOrOther, speechDomains, speechTopics } from "@/api/speech";
import { SelectField, TextAreaField } from "@/ui/FormControls";
import { meetingContextPatch } from "./settingsPatches";
import type { SettingsProps } from "./settingsProps";
import { SettingsForm, useSectionSave } from "./SettingsSection";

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

  const submit = () =>
    void save.run(
      async () =>
        project.accept(await patchProject(record.id, meetingContextPatch(topic, domain, note))),
      texts.contextSaved,
      texts.saveFailed,
    );
  const choices = (list: readonly string[]) =>
    list.map((entry) => (
      <option key={entry} value={entry}>
        {entry}
      </option>
    ));

  return (
    <SettingsForm
      title={texts.meetingContext}
      canSave={rights.editContent}
      readOnlyHint={texts.readOnly}
      save={save}
      submitLabel={texts.save}
      onSubmit={submit}
    >
      <div className="grid gap-4 sm:grid-cols-2">
        <SelectField
          id={ids.topic}
          label={texts.topic}
          value={topic}
          onChange={(event) => setTopic(event.target.value)}
        >
          {choices(speechTopics)}
        </SelectField>
        <SelectField
          id={ids.domain}
          label={texts.domain}
          value={domain}
          onChange={(event) => setDomain(event.target.value)}
        >
          {choices(speechDomains)}
        </SelectField>
      </div>
      <TextAreaField
        id={ids.note}
        label={texts.notes}
        rows={3}
        value={note}
        onChange={(event) => setNote(event.target.value)}
      />
    </SettingsForm>
  );
}
