// The access token a live session connects with: the stored one while it has more than 720
// seconds left, else a renewed one, else (renewal failed) the stored one as a last try.
import { readAccessToken } from "@/api/sessionStore";

/** The token for the speech server, or null when the user has none at all. */
export async function streamToken(): Promise<string | null> {
  const { refreshAccessToken } = await import("@/api/client");
  return (await refreshAccessToken({ reuseIfFresh: true })) ?? readAccessToken();
}
