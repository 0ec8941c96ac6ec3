"use client";

import { Loader2, X } from "lucide-react";
import { useState, type FormEvent } from "react";
import { errorDetailText } from "@/api/errors";
import { createProject, type UserSearchResult } from "@/api/projects";
import { ModalDialog } from "@/ui/ModalDialog";
import { projectCategories, type ProjectCategory } from "./projectModel";
import type { ProjectTexts } from "./texts";
import { useUserSearch } from "./useUserSearch";
import { buttonClass } from "@/ui/Button";
import { UserSearchResults } from "./UserSearchResults";

/** Properties of the creation dialog. */
export type CreateProjectDialogProps = {
  texts: ProjectTexts;
  onClose(): void;
  /** Called after a project was created. */
  onCreated(): void;
};

const inputClass =
  "w-full rounded-control border border-border bg-surface px-3 py-2 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500";

/** "Create project": name, description, category chips and members found by search. */
export function CreateProjectDialog({ texts, onClose, onCreated }: CreateProjectDialogProps) {
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const [category, setCategory] = useState<ProjectCategory>("software");
  const [members, setMembers] = useState<UserSearchResult[]>([]);
  const [memberText, setMemberText] = useState("");
  const [saving, setSaving] = useState<"draft" | "planning" | null>(null);
  const [error, setError] = useState("");
  const search = useUserSearch(
    memberText,
    members.map((m) => m.id),
  );

  const submit = async (status: "draft" | "planning", event?: FormEvent) => {
    event?.preventDefault();
    if (name.trim() === "" || saving) return;
    setSaving(status);
    setError("");
    try {
      await createProject({
        name: name.trim(),
        description: description.trim(),
        workspace_category: category,
        status,
        members: members.map((m) => ({ user_id: m.id, role: "member" as const })),
      });
      setName("");
      setDescription("");
      setCategory("software");
      setMembers([]);
      setMemberText("");
      onCreated();
    } catch (failure) {
      setError(errorDetailText(failure) ?? texts.createFailed);
    } finally {
      setSaving(null);
    }
  };

  return (
    <ModalDialog
      title={texts.createTitle}
      onClose={onClose}
      closeLabel={texts.close}
      className="max-w-lg"
    >
      <form className="flex flex-col gap-4" onSubmit={(event) => submit("planning", event)}>
        <label className="flex flex-col gap-1 font-medium">
          {texts.name}
          <input
            required
            value={name}
            onChange={(event) => setName(event.target.value)}
            className={inputClass}
            autoFocus
          />
        </label>
        <label className="flex flex-col gap-1 font-medium">
          {texts.description}
          <textarea
            value={description}
            onChange={(event) => setDescription(event.target.value)}
            rows={3}
            className={inputClass}
          />
        </label>
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-1 font-medium">{texts.workspaceCategory}</legend>
          <div className="flex flex-wrap gap-2">
            {projectCategories.map((value) => (
              <label
                key={value}
                className={`cursor-pointer rounded-full border px-3 py-1 text-caption has-focus-visible:ring-2 has-focus-visible:ring-brand-500 ${
                  value === category
                    ? "border-brand-600 bg-brand-600 text-white"
                    : "border-border hover:bg-surface-muted"
                }`}
              >
                <input
                  type="radio"
                  name="workspace_category"
                  value={value}
                  checked={value === category}
                  onChange={() => setCategory(value)}
                  className="sr-only"
                />
                {texts.categories[value]}
              </label>
            ))}
          </div>
        </fieldset>
        <div className="flex flex-col gap-2">
          <label className="flex flex-col gap-1 font-medium">
            {texts.addMembers}
            <input
              type="search"
              value={memberText}
              onChange={(event) => setMemberText(event.target.value)}
              placeholder={texts.searchUsers}
              className={inputClass}
            />
          </label>
          {members.length > 0 && (
            <ul className="flex flex-wrap gap-2" aria-label={texts.addMembers}>
              {members.map((member) => (
                <li
                  key={member.id}
                  className="flex items-center gap-1 rounded-full bg-brand-50 py-0.5 pr-1 pl-3 text-caption text-brand-800 dark:bg-brand-900 dark:text-brand-100"
                >
                  {member.name || member.email}
                  <button
                    type="button"
                    aria-label={texts.removeMember(member.name || member.email || "")}
                    onClick={() => setMembers((list) => list.filter((m) => m.id !== member.id))}
                    className="rounded-full p-0.5 hover:bg-brand-100 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500 dark:hover:bg-brand-800"
                  >
                    <X aria-hidden="true" className="size-3" />
                  </button>
                </li>
              ))}
            </ul>
          )}
          {memberText.trim() !== "" && (
            <UserSearchResults
              search={search}
              texts={texts}
              onPick={(user) => {
                setMembers((list) => [...list, user]);
                setMemberText("");
              }}
            />
          )}
        </div>
        {error && (
          <p role="alert" className="text-danger">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <button
            type="button"
            onClick={() => submit("draft")}
            disabled={name.trim() === "" || saving !== null}
            className={buttonClass("secondary")}
          >
            {saving === "draft" ? (
              <Loader2 aria-hidden="true" className="inline size-4 animate-spin" />
            ) : null}{" "}
            {texts.saveDraft}
          </button>
          <button
            type="submit"
            disabled={name.trim() === "" || saving !== null}
            className={buttonClass("primary")}
          >
            {saving === "planning" ? (
              <Loader2 aria-hidden="true" className="inline size-4 animate-spin" />
            ) : null}{" "}
            {texts.create}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
