// What the settings tab hands each of its sections.
import type { WorkspaceRights } from "./rights";
import type { WorkspaceTexts } from "./texts";
import type { ProjectRecordState } from "./useProjectRecord";

/** Properties of the settings tab and of each of its sections. */
export type SettingsProps = {
  project: ProjectRecordState;
  rights: WorkspaceRights;
  texts: WorkspaceTexts;
};
