// Backend calls about other users.
import { rest } from "./rest";
import type { UserSearchResult } from "./projects";

/** Users matching `q`, for member pickers. */
export async function searchUsers(q: string, signal?: AbortSignal): Promise<UserSearchResult[]> {
  const reply = await rest.get("/api/v1/users/search", { params: { q }, signal });
  const body: unknown = reply.data;
  if (Array.isArray(body)) return body as UserSearchResult[];
  const items = (body as { items?: unknown } | null)?.items;
  return Array.isArray(items) ? (items as UserSearchResult[]) : [];
}

/** Another user's public profile as "/profile/detail" shows it. */
export type PublicProfile = {
  id: string;
  name?: string | null;
  email?: string | null;
  avatar_url?: string | null;
  company_name?: string | null;
  created_at?: string | null;
};

/** GET /api/v1/users/{user_id}/profile. */
export async function fetchPublicProfile(userId: string): Promise<PublicProfile> {
  const reply = await rest.get<PublicProfile>(
    `/api/v1/users/${encodeURIComponent(userId)}/profile`,
  );
  return reply.data;
}
