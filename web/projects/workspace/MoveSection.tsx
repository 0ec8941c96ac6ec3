"use client";

// Makes the project a sub-project of another one, or brings it to the top level.
import { useEffect, useId, useState } from "react";
import { fetchParentOptions, moveProjectParent, type ParentOptions } from "@/api/projects";
import { SelectField } from "@/ui/FormControls";
import { dropStoredProject } from "./projectStore";
import type { SettingsProps } from "./settingsProps";
import { SettingsForm, useSectionSave } from "./SettingsSection";

const TOP_LEVEL = "";

/** The project's place in the project tree. */
export function MoveSection({ project, texts }: SettingsProps) {
  const record = project.record!;
  const selectId = useId();
  const [options, setOptions] = useState<ParentOptions | null>(null);
  const [parent, setParent] = useState(record.parentId ?? TOP_LEVEL);
  const save = useSectionSave();
  const { setOutcome } = save;

  useEffect(() => {
    let current = true;
    fetchParentOptions(record.id).then(
      (loaded) => current && setOptions(loaded),
      () => current && setOutcome({ tone: "error", text: texts.moveFailed }),
    );
    return () => {
      current = false;
    };
  }, [record.id, texts, setOutcome]);

  const unchanged = parent === (record.parentId ?? TOP_LEVEL);
  const submit = () => {
    void save.run(
      async () => {
        const moved = await moveProjectParent(record.id, parent === TOP_LEVEL ? null : parent);
        // The moved sub-projects' stored copies name their old place.
        moved.moved_project_ids.forEach((id) => dropStoredProject(String(id)));
        project.accept(moved.project);
      },
      texts.projectMoved,
      texts.moveFailed,
    );
  };

  return (
    <SettingsForm
      title={texts.position}
      canSave
      save={save}
      incomplete={unchanged}
      submitLabel={texts.moveProject}
      onSubmit={submit}
    >
      <SelectField
        id={selectId}
        label={texts.parentProject}
        value={parent}
        disabled={options === null}
        onChange={(event) => setParent(event.target.value)}
        hint={
          options !== null &&
          options.subproject_count > 0 &&
          texts.movesAlong(options.subproject_count)
        }
      >
        <option value={TOP_LEVEL}>{texts.topLevel}</option>
        {(options?.projects ?? []).map((candidate) => (
          <option key={candidate.id} value={candidate.id}>
            {candidate.name}
          </option>
        ))}
      </SelectField>
    </SettingsForm>
  );
}
