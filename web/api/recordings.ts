// Backend calls about a project's meetings: the meetings tab's list and statuses, and the row
// menu's rename, move and delete.
import { rest } from "./rest";

/** A meeting as the project's meetings list shows it. */
export type MeetingRow = {
  id: string;
  project_id?: string | null;
  name?: string | null;
  status?: string | null;
  scheduled?: boolean | null;
  source_type?: string | null;
  created_by?: string | null;
  created_by_name?: string | null;
  live_owner_active?: boolean | null;
  duration_seconds?: number | null;
  error_code?: number | null;
  created_at?: string | null;
  updated_at?: string | null;
  started_at?: string | null;
  ended_at?: string | null;
  [field: string]: unknown;
};

/** The fields of the project's status call, one entry per listed meeting. */
export type MeetingStatusRow = Pick<
  MeetingRow,
  "id" | "status" | "live_owner_active" | "duration_seconds" | "error_code" | "updated_at"
>;

/** One page of a project's meetings. */
export type MeetingPage = { items: MeetingRow[]; total: number };

/** A project a meeting can move to. */
export type MoveTarget = { id: string; name: string };

/** The outcome of a move. */
export type MoveResult = { can_view_target: boolean; target_project_name: string };

const recordingPath = (recordingId: string, rest = "") =>
  `/api/v1/recordings/${encodeURIComponent(recordingId)}${rest}`;
const projectMeetingsPath = (projectId: string, rest: string) =>
  `/api/v1/recordings/project/${encodeURIComponent(projectId)}${rest}`;

function itemsOf<T>(body: unknown): T[] {
  if (Array.isArray(body)) return body as T[];
  const items = (body as { items?: unknown } | null)?.items;
  return Array.isArray(items) ? (items as T[]) : [];
}

/** One page (from 1) of a project's meetings tab. */
export async function fetchProjectMeetings(
  projectId: string,
  page: number,
  pageSize: number,
): Promise<MeetingPage> {
  const reply = await rest.get(projectMeetingsPath(projectId, "/list"), {
    params: { page, page_size: pageSize },
  });
  const items = itemsOf<MeetingRow>(reply.data);
  const total = (reply.data as { total?: unknown } | null)?.total;
  return { items, total: typeof total === "number" ? total : items.length };
}

/** The current status of each of a project's meetings. */
export async function fetchProjectMeetingStatuses(projectId: string): Promise<MeetingStatusRow[]> {
  const reply = await rest.get(projectMeetingsPath(projectId, "/status"));
  return itemsOf<MeetingStatusRow>(reply.data);
}

/** One meeting's record. */
export async function fetchMeeting(recordingId: string): Promise<MeetingRow> {
  const reply = await rest.get(recordingPath(recordingId));
  return reply.data as MeetingRow;
}

/** Renames a meeting and resolves to it. */
export async function renameMeeting(recordingId: string, name: string): Promise<MeetingRow> {
  const reply = await rest.patch(recordingPath(recordingId, "/name"), { name });
  return reply.data as MeetingRow;
}

/** Deletes a meeting. */
export async function deleteMeeting(recordingId: string): Promise<void> {
  await rest.delete(recordingPath(recordingId));
}

/** The projects a meeting can move to. */
export async function fetchMoveTargets(recordingId: string): Promise<MoveTarget[]> {
  const reply = await rest.get(recordingPath(recordingId, "/project-options"));
  const projects = (reply.data as { projects?: unknown } | null)?.projects;
  return Array.isArray(projects) ? (projects as MoveTarget[]) : itemsOf<MoveTarget>(reply.data);
}

/** Moves a meeting to another project; a move may take long, so it has no time-out. */
export async function moveMeeting(
  recordingId: string,
  targetProjectId: string,
  sourceProjectId: string,
): Promise<MoveResult> {
  const reply = await rest.post(
    recordingPath(recordingId, "/move-project"),
    { target_project_id: targetProjectId, source_project_id: sourceProjectId },
    { timeout: 0 },
  );
  return reply.data as MoveResult;
}
