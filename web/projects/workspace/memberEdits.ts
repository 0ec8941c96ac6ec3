// Edits of the member list; each one yields the whole new list, which the page then sends.
import type { UserSearchResult } from "@/api/projects";
import type { Member } from "./projectRecord";

/** The roles a member can be given (the owner's is fixed). */
export const assignableRoles = ["admin", "member"] as const;

/** One assignable role. */
export type AssignableRole = (typeof assignableRoles)[number];

/** The list with `user` added as a member; unchanged when they already are one. */
export function withMemberAdded(members: readonly Member[], user: UserSearchResult): Member[] {
  if (members.some((m) => m.userId === user.id)) return [...members];
  return [
    ...members,
    {
      userId: user.id,
      role: "member",
      skills: [],
      name: user.name ?? "",
      email: user.email ?? "",
      avatarUrl: user.avatar_url ?? null,
    },
  ];
}

/** The list without `userId`; the owner stays. */
export function withMemberRemoved(members: readonly Member[], userId: string): Member[] {
  return members.filter((m) => m.userId !== userId || m.role === "owner");
}

/** The list with `userId` given `role`; the owner's role does not change. */
export function withRole(
  members: readonly Member[],
  userId: string,
  role: AssignableRole,
): Member[] {
  return members.map((m) => (m.userId === userId && m.role !== "owner" ? { ...m, role } : m));
}

/**
 * `skills` with the typed skill added: trimmed, and left out when empty or when the same skill
 * in any letter case is already there.
 */
export function withSkill(skills: readonly string[], typed: string): string[] {
  const skill = typed.trim();
  if (skill === "") return [...skills];
  const lower = skill.toLocaleLowerCase();
  return skills.some((s) => s.toLocaleLowerCase() === lower) ? [...skills] : [...skills, skill];
}

/** The list with one member's skills replaced. */
export function withSkills(members: readonly Member[], userId: string, skills: string[]): Member[] {
  return members.map((m) => (m.userId === userId ? { ...m, skills } : m));
}
