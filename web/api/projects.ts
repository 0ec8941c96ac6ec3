// Backend calls of the project dashboard and list.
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
