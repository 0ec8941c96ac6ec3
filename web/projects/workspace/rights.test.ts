import { describe, expect, it } from "vitest";
import type { ProjectRecord } from "./projectRecord";
import { workspaceRights, type WorkspaceRights } from "./rights";

type Caller = Pick<ProjectRecord, "role" | "canManageMembers">;
const rights = (
  editContent: boolean,
  manageMembers: boolean,
  moveProject: boolean,
  deleteProject: boolean,
): WorkspaceRights => ({
  editContent,
  manageMembers,
  moveProject,
  deleteProject,
});

describe("workspaceRights", () => {
  // Proves each kind of caller gets exactly the rights of the rights table; the server's member
  // right wins when it is given, and only the owner manages members when it is not.
  it.each<[string, Caller, WorkspaceRights]>([
    [
      "owner, member right absent",
      { role: "owner", canManageMembers: null },
      rights(true, true, true, true),
    ],
    [
      "owner, member right given",
      { role: "owner", canManageMembers: true },
      rights(true, true, true, true),
    ],
    [
      "admin (editor), member right absent",
      { role: "admin", canManageMembers: null },
      rights(true, false, false, false),
    ],
    [
      "admin (editor), member right given",
      { role: "admin", canManageMembers: true },
      rights(true, true, false, false),
    ],
    [
      "member (viewer)",
      { role: "member", canManageMembers: null },
      rights(false, false, false, false),
    ],
    [
      "member granted the member right",
      { role: "member", canManageMembers: true },
      rights(false, true, false, false),
    ],
    [
      "owner denied the member right",
      { role: "owner", canManageMembers: false },
      rights(true, false, true, true),
    ],
    ["stranger", { role: "", canManageMembers: null }, rights(false, false, false, false)],
  ])("%s", (_name, caller, expected) => {
    expect(workspaceRights(caller)).toEqual(expected);
  });
});
