// Backend calls that take a meeting outside the app: its share link and its transcript as text.
import { rest } from "./rest";

/** A meeting's share link state; `share_token` is null while sharing is off. */
export type ShareState = {
  share_enabled: boolean;
  share_token: string | null;
  share_auto_accept?: boolean;
};

/** What a share link change may set. */
export type ShareChange = { share_auto_accept?: boolean };

const recordingPath = (recordingId: string, rest: string) =>
  `/api/v1/recordings/${encodeURIComponent(recordingId)}${rest}`;

function shareState(body: unknown): ShareState {
  const state = (body ?? {}) as Partial<ShareState>;
  return {
    share_enabled: state.share_enabled === true,
    share_token: typeof state.share_token === "string" ? state.share_token : null,
    share_auto_accept: state.share_auto_accept,
  };
}

/** Turns the share link on; the backend gives a new token when none is live. */
export async function enableShare(
  recordingId: string,
  change: ShareChange = {},
): Promise<ShareState> {
  const reply = await rest.post(recordingPath(recordingId, "/share"), change);
  return shareState(reply.data);
}

/** Turns the share link off; its address stops working. */
export async function disableShare(recordingId: string): Promise<ShareState> {
  const reply = await rest.delete(recordingPath(recordingId, "/share"));
  return shareState(reply.data);
}

/** Changes the live share link's settings. */
export async function changeShare(recordingId: string, change: ShareChange): Promise<ShareState> {
  const reply = await rest.patch(recordingPath(recordingId, "/share"), change);
  return shareState(reply.data);
}

/** The whole transcript with the notes, as plain text. */
export async function fetchTranscriptText(recordingId: string): Promise<string> {
  const reply = await rest.get(recordingPath(recordingId, "/transcript-text"), {
    params: { include_notes: true },
  });
  const text = (reply.data as { text?: unknown } | null)?.text;
  if (typeof text !== "string") throw new Error("The transcript export carried no text.");
  return text;
}
