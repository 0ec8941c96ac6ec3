import { describe, expect, it } from "vitest";
import type { Member } from "./projectRecord";
import { withMemberAdded, withMemberRemoved, withRole, withSkill } from "./memberEdits";

const member = (userId: string, role: Member["role"]): Member => ({
  userId,
  role,
  skills: [],
  name: userId,
  email: "",
  avatarUrl: null,
});
const team = [member("own", "owner"), member("ann", "member")];
const ids = (list: Member[]) => list.map((m) => `${m.userId}:${m.role}`);

describe("withSkill", () => {
  // Proves skills are trimmed, blank ones dropped and case-insensitive duplicates kept once.
  it("keeps UX once when UX, ux and a blank are typed", () => {
    const typed = ["UX", "ux", " ", "  Research "];
    expect(typed.reduce<string[]>((skills, text) => withSkill(skills, text), [])).toEqual([
      "UX",
      "Research",
    ]);
  });
});

describe("member list edits", () => {
  // Proves each edit gives the expected list and that the owner can be neither removed nor
  // demoted, and a member is never added twice.
  it.each<[string, () => Member[], string[]]>([
    [
      "adding a new user as member",
      () => withMemberAdded(team, { id: "bob", name: "Bob" }),
      ["own:owner", "ann:member", "bob:member"],
    ],
    [
      "adding an existing member",
      () => withMemberAdded(team, { id: "ann" }),
      ["own:owner", "ann:member"],
    ],
    ["removing a member", () => withMemberRemoved(team, "ann"), ["own:owner"]],
    ["removing the owner", () => withMemberRemoved(team, "own"), ["own:owner", "ann:member"]],
    ["making a member admin", () => withRole(team, "ann", "admin"), ["own:owner", "ann:admin"]],
    ["demoting the owner", () => withRole(team, "own", "member"), ["own:owner", "ann:member"]],
  ])("%s", (_name, edit, expected) => {
    expect(ids(edit())).toEqual(expected);
  });
});
