// Backend calls of the project dashboard, the project list and the project page.
import { rest } from "./rest";

/** A member as the project summary lists it. */
export type ProjectMember = {
  user_id: string;
  name?: string | null;
  avatar_url?: string | null;
  role?: string | null;
};

/** A project as the dashboard and the list show it. */
export type ProjectSummary = {
  id: string;
  name: string;
  description?: string | null;
  workspace_category?: string | null;
  status?: string | null;
  owner_id?: string | null;
  members?: ProjectMember[] | null;
  parent_project_id?: string | null;
  subproject_count?: number | null;
  meeting_count?: number | null;
  has_active_meeting?: boolean | null;
  has_scheduled_meeting?: boolean | null;
  deadline_at?: string | null;
  last_meeting_time?: string | null;
  created_at?: string | null;
  updated_at?: string | null;
  [field: string]: unknown;
};

/** Query of "/api/v1/projects/dashboard"; unset values are not sent. */
export type DashboardQuery = {
  limit: number;
  sort: string;
  q?: string;
  category?: string;
  status?: string;
};

/** The body of a project creation. */
export type NewProject = {
  name: string;
  description: string;
  workspace_category: string;
  status: "draft" | "planning";
  members: Array<{ user_id: string; role: "member" }>;
};

/** A user offered by the member search. */
export type UserSearchResult = {
  id: string;
  name?: string | null;
  email?: string | null;
  avatar_url?: string | null;
};

function listOf<T>(body: unknown): T[] {
  if (Array.isArray(body)) return body as T[];
  const items = (body as { items?: unknown } | null)?.items;
  return Array.isArray(items) ? (items as T[]) : [];
}

/** The dashboard's projects as the server filters and sorts them. */
export async function fetchDashboardProjects(query: DashboardQuery): Promise<ProjectSummary[]> {
  const params = Object.fromEntries(
    Object.entries(query).filter(([, value]) => value !== undefined && value !== ""),
  );
  const reply = await rest.get("/api/v1/projects/dashboard", { params });
  return listOf<ProjectSummary>(reply.data);
}

/** Every project the user can reach; the list page filters and sorts them itself. */
export async function fetchAllProjectSummaries(): Promise<ProjectSummary[]> {
  const reply = await rest.get("/api/v1/projects/dashboard");
  return listOf<ProjectSummary>(reply.data);
}

/** Creates a project and resolves to it. */
export async function createProject(project: NewProject): Promise<ProjectSummary> {
  const reply = await rest.post("/api/v1/projects", project);
  return reply.data as ProjectSummary;
}

/** A member as the project record lists it. */
export type ProjectRecordMember = ProjectMember & {
  email?: string | null;
  skill_tags?: string[] | null;
  is_deleted?: boolean | null;
};

/** A client-side stakeholder of a project. */
export type ProjectPartner = {
  id: string;
  name: string;
  title?: string | null;
  email?: string | null;
  phone?: string | null;
  note?: string | null;
};

/** The fields of a partner that the client sends. */
export type PartnerFields = Omit<ProjectPartner, "id">;

/** One project as its page reads it (GET of the project). */
export type ProjectRecordWire = ProjectSummary & {
  members?: ProjectRecordMember[] | null;
  current_user_role?: string | null;
  current_user_can_manage_members?: boolean | null;
  parent_project_accessible?: boolean | null;
  client_contacts?: ProjectPartner[] | null;
  notify_config?: Array<{ key: string; value: boolean }> | null;
  chatbot_setting?: Record<string, unknown> | null;
  meeting_context?: { topic?: string | null; domain?: string | null; note?: string | null } | null;
};

/** A member as a members change sends it: the whole list goes in every change. */
export type MemberChange = { user_id: string; role: string; skill_tags: string[] };

/** The editable fields of a project; only the given ones are sent. */
export type ProjectPatch = {
  name?: string;
  description?: string;
  workspace_category?: string;
  status?: string;
  deadline_at?: string | null;
  members?: MemberChange[];
  notify_config?: Array<{ key: string; value: boolean }>;
  meeting_context?: { topic: string | null; domain: string | null; note: string | null };
};

/** Where a project may move: the possible parents and how many sub-projects move along. */
export type ParentOptions = {
  projects: Array<{ id: string; name: string }>;
  subproject_count: number;
};

function projectPath(projectId: string, rest = ""): string {
  return `/api/v1/projects/${encodeURIComponent(projectId)}${rest}`;
}

/** One project with the caller's role in it. */
export async function fetchProject(projectId: string): Promise<ProjectRecordWire> {
  const reply = await rest.get(projectPath(projectId));
  return reply.data as ProjectRecordWire;
}

/** Changes the given fields of a project and resolves to the project. */
export async function patchProject(
  projectId: string,
  patch: ProjectPatch,
): Promise<ProjectRecordWire> {
  const reply = await rest.patch(projectPath(projectId), patch);
  return reply.data as ProjectRecordWire;
}

/** Deletes a project for good. */
export async function deleteProject(projectId: string): Promise<void> {
  await rest.delete(projectPath(projectId));
}

/** Uploads a project's avatar image and resolves to the project. */
export async function uploadProjectAvatar(
  projectId: string,
  file: Blob,
): Promise<ProjectRecordWire> {
  const form = new FormData();
  form.append("file", file);
  const reply = await rest.post(projectPath(projectId, "/avatar"), form);
  return reply.data as ProjectRecordWire;
}

/** The projects this one may move under. */
export async function fetchParentOptions(projectId: string): Promise<ParentOptions> {
  const reply = await rest.get(projectPath(projectId, "/parent-options"));
  const body = (reply.data ?? {}) as Partial<ParentOptions>;
  return {
    projects: Array.isArray(body.projects) ? body.projects : [],
    subproject_count: typeof body.subproject_count === "number" ? body.subproject_count : 0,
  };
}

/** The outcome of a move: the project, and every project that moved (it and its sub-projects). */
export type ParentMove = { project: ProjectRecordWire; moved_project_ids: string[] };

/** Moves a project under `parentId`, or to the top level with null. */
export async function moveProjectParent(
  projectId: string,
  parentId: string | null,
): Promise<ParentMove> {
  const reply = await rest.patch(projectPath(projectId, "/parent"), {
    parent_project_id: parentId,
  });
  const body = reply.data as Partial<ParentMove>;
  return {
    project: body.project as ProjectRecordWire,
    moved_project_ids: Array.isArray(body.moved_project_ids) ? body.moved_project_ids : [],
  };
}

/** A project's partners. */
export async function fetchPartners(projectId: string): Promise<ProjectPartner[]> {
  const reply = await rest.get(projectPath(projectId, "/partners"));
  return listOf<ProjectPartner>(reply.data);
}

/** Adds a partner and resolves to it. */
export async function createPartner(
  projectId: string,
  partner: PartnerFields,
): Promise<ProjectPartner> {
  const reply = await rest.post(projectPath(projectId, "/partners"), partner);
  return reply.data as ProjectPartner;
}

/** Changes a partner and resolves to it. */
export async function updatePartner(
  projectId: string,
  partnerId: string,
  partner: PartnerFields,
): Promise<ProjectPartner> {
  const reply = await rest.patch(
    projectPath(projectId, `/partners/${encodeURIComponent(partnerId)}`),
    partner,
  );
  return reply.data as ProjectPartner;
}

/** Removes a partner. */
export async function deletePartner(projectId: string, partnerId: string): Promise<void> {
  await rest.delete(projectPath(projectId, `/partners/${encodeURIComponent(partnerId)}`));
}
