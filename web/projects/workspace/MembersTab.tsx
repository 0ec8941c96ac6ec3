"use client";

// The members tab: who is in the project with which role and skills; those who manage members
// add, remove and change them. Every change sends the whole list and reloads the record.
import { X } from "lucide-react";
import { useState } from "react";
import { patchProject } from "@/api/projects";
import { Button, focusRing } from "@/ui/Button";
import { FormMessage } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { useUserSearch } from "../useUserSearch";
import {
  assignableRoles,
  withMemberAdded,
  withMemberRemoved,
  withRole,
  withSkill,
  withSkills,
  type AssignableRole,
} from "./memberEdits";
import { memberChanges, type Member } from "./projectRecord";
import type { WorkspaceTexts } from "./texts";
import type { ProjectRecordState } from "./useProjectRecord";
import { UserSearchResults } from "../UserSearchResults";

/** Properties of the members tab. */
export type MembersTabProps = {
  project: ProjectRecordState;
  canManage: boolean;
  texts: WorkspaceTexts;
};

const inputClass = `w-full rounded-control border border-border bg-surface px-3 py-2 ${focusRing}`;

/** The project's members. */
export function MembersTab({ project, canManage, texts }: MembersTabProps) {
  const record = project.record!;
  // A skill change shows at once; this holds it until the server has answered.
  const [optimistic, setOptimistic] = useState<Member[] | null>(null);
  const [searchText, setSearchText] = useState("");
  const [skillDrafts, setSkillDrafts] = useState<Record<string, string>>({});
  const members = optimistic ?? record.members;
  const search = useUserSearch(
    searchText,
    members.map((m) => m.userId),
  );

  const saving = useAction<[next: Member[], failedText: string, showAtOnce: boolean]>(
    async (next, failedText, showAtOnce) => {
      if (showAtOnce) setOptimistic(next);
      try {
        project.accept(await patchProject(record.id, { members: memberChanges(next) }));
        await project.reload();
      } catch {
        return failedText;
      } finally {
        setOptimistic(null);
      }
    },
  );
  const { busy, error } = saving;
  const save = saving.run;
  const addSkill = (member: Member) => {
    const skills = withSkill(member.skills, skillDrafts[member.userId] ?? "");
    setSkillDrafts((drafts) => ({ ...drafts, [member.userId]: "" }));
    if (skills.length === member.skills.length) return;
    void save(withSkills(members, member.userId, skills), texts.skillsFailed, true);
  };

  return (
    <section aria-label={texts.tabs.members} className="flex flex-col gap-4">
      {canManage && (
        <div className="flex flex-col gap-2">
          <label className="flex flex-col gap-1 font-medium">
            {texts.addMember}
            <input
              type="search"
              value={searchText}
              placeholder={texts.searchUsers}
              onChange={(event) => setSearchText(event.target.value)}
              className={inputClass}
            />
          </label>
          {searchText.trim() !== "" && (
            <UserSearchResults
              search={search}
              texts={texts}
              disabled={busy}
              onPick={(user) => {
                setSearchText("");
                void save(withMemberAdded(members, user), texts.membersFailed, false);
              }}
            />
          )}
        </div>
      )}
      {error && <FormMessage tone="error">{error}</FormMessage>}
      <ul className="flex flex-col divide-y divide-border rounded-card border border-border bg-surface">
        {members.map((member) => {
          const label = member.name || member.email || member.userId;
          const role = texts.roles[member.role];
          const editable = canManage && member.role !== "owner";
          return (
            <li
              key={member.userId}
              data-testid="member-row"
              className="flex flex-wrap items-start gap-3 p-3"
            >
              <div className="flex min-w-48 flex-1 flex-col">
                <span className="font-medium">{label}</span>
                {member.email && member.email !== label && (
                  <span className="text-caption text-muted">{member.email}</span>
                )}
              </div>
              <div className="flex min-w-40 flex-col">
                {editable ? (
                  <label>
                    <span className="sr-only">{`${texts.role}: ${label}`}</span>
                    <select
                      value={member.role}
                      disabled={busy}
                      onChange={(event) =>
                        void save(
                          withRole(members, member.userId, event.target.value as AssignableRole),
                          texts.membersFailed,
                          false,
                        )
                      }
                      className={inputClass}
                    >
                      {assignableRoles.map((value) => (
                        <option key={value} value={value}>
                          {texts.roles[value].label}
                        </option>
                      ))}
                    </select>
                  </label>
                ) : (
                  <span className="font-medium">{role.label}</span>
                )}
                <span className="text-caption text-muted">
                  {role.access} · {role.detail}
                </span>
              </div>
              <div className="flex min-w-48 flex-1 flex-col gap-1">
                <ul aria-label={texts.skills} className="flex flex-wrap gap-1">
                  {member.skills.map((skill) => (
                    <li
                      key={skill}
                      className="flex items-center gap-1 rounded-full bg-surface-muted py-0.5 pr-1 pl-2 text-caption"
                    >
                      {skill}
                      {canManage && (
                        <button
                          type="button"
                          disabled={busy}
                          aria-label={texts.removeSkill(skill)}
                          onClick={() =>
                            void save(
                              withSkills(
                                members,
                                member.userId,
                                member.skills.filter((s) => s !== skill),
                              ),
                              texts.skillsFailed,
                              true,
                            )
                          }
                          className={`rounded-full p-0.5 hover:bg-border ${focusRing}`}
                        >
                          <X aria-hidden="true" className="size-3" />
                        </button>
                      )}
                    </li>
                  ))}
                </ul>
                {canManage && (
                  <input
                    aria-label={texts.addSkill(label)}
                    placeholder={texts.skills}
                    value={skillDrafts[member.userId] ?? ""}
                    disabled={busy}
                    onChange={(event) =>
                      setSkillDrafts((drafts) => ({
                        ...drafts,
                        [member.userId]: event.target.value,
                      }))
                    }
                    onKeyDown={(event) => {
                      if (event.key !== "Enter") return;
                      event.preventDefault();
                      addSkill(member);
                    }}
                    className={`${inputClass} py-1 text-caption`}
                  />
                )}
              </div>
              {editable && (
                <Button
                  variant="secondary"
                  disabled={busy}
                  aria-label={texts.removeMember(label)}
                  onClick={() =>
                    void save(withMemberRemoved(members, member.userId), texts.membersFailed, false)
                  }
                >
                  <X aria-hidden="true" className="size-4" />
                </Button>
              )}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
