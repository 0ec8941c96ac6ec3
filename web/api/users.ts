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
