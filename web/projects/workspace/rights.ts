// Who may change what in a project.
import type { ProjectRecord } from "./projectRecord";

/** The caller's rights in one project. */
export type WorkspaceRights = {
  /** Save the settings sections and change meetings. */
  editContent: boolean;
  /** Add and remove members, change their roles and skills. */
  manageMembers: boolean;
  /** Make the project a sub-project of another one, or bring it to the top level; the server
   * leaves that to its owner, so that nobody moves a project into a tree they may delete. */
  moveProject: boolean;
  /** Delete the project; the server leaves that to its owner. */
  deleteProject: boolean;
};

/** The rights of the caller whose role and member right `record` carries. */
export function workspaceRights(
  record: Pick<ProjectRecord, "role" | "canManageMembers">,
): WorkspaceRights {
  const ownerOrAdmin = record.role === "owner" || record.role === "admin";
  return {
    editContent: ownerOrAdmin,
    manageMembers: record.canManageMembers ?? record.role === "owner",
    moveProject: record.role === "owner",
    deleteProject: record.role === "owner",
  };
}
