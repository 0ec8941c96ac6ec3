"use client";

// Makes the project a sub-project of another one, or brings it to the top level.
import { useEffect, useId, useState, type FormEvent } from "react";
import { fetchParentOptions, moveProjectParent, type ParentOptions } from "@/api/projects";
import { Button } from "@/ui/Button";
import { dropStoredProject } from "./projectStore";
import type { SettingsProps } from "./SettingsTab";
import { SettingsSection, useSectionSave } from "./SettingsSection";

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
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (unchanged) return;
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
    <SettingsSection title={texts.position} readOnlyHint={null} outcome={save.outcome}>
      <form onSubmit={submit} className="flex flex-col gap-4">
        <div className="space-y-1.5">
          <label htmlFor={selectId} className="block font-medium">
            {texts.parentProject}
          </label>
          <select
            id={selectId}
            value={parent}
            disabled={options === null}
            onChange={(event) => setParent(event.target.value)}
            className="block w-full rounded-control border border-border bg-surface px-3 py-2"
          >
            <option value={TOP_LEVEL}>{texts.topLevel}</option>
            {(options?.projects ?? []).map((candidate) => (
              <option key={candidate.id} value={candidate.id}>
                {candidate.name}
              </option>
            ))}
          </select>
          {options !== null && options.subproject_count > 0 && (
            <p className="text-caption text-muted">{texts.movesAlong(options.subproject_count)}</p>
          )}
        </div>
        <div className="flex justify-end">
          <Button type="submit" variant="primary" disabled={save.busy || unchanged}>
            {texts.moveProject}
          </Button>
        </div>
      </form>
    </SettingsSection>
  );
}
