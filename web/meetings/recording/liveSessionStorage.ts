// What one tab remembers about its live session, in session storage: the server's live session id
// and the client id this tab uses, so that a reload of the tab reattaches as the same client.
import { readItem, removeItem, writeItem } from "@/lib/storage";

/** Session-storage key of the server's live session id for a recording. */
export function liveSessionKey(recordingId: string): string {
  return `tavrel.liveSession.${recordingId}`;
}

/** Session-storage key of this tab's client id for a recording. */
export function liveClientKey(recordingId: string): string {
  return `tavrel.liveClient.${recordingId}`;
}

/** Remembers the session the server confirmed. */
export function rememberLiveSession(
  recordingId: string,
  liveSessionId: string | null,
  clientId: string,
): void {
  if (liveSessionId !== null) writeItem(liveSessionKey(recordingId), liveSessionId, "session");
  writeItem(liveClientKey(recordingId), clientId, "session");
}

/** Forgets both keys of a recording, once its meeting ended or moved elsewhere. */
export function forgetLiveSession(recordingId: string): void {
  removeItem(liveSessionKey(recordingId), "session");
  removeItem(liveClientKey(recordingId), "session");
}

function randomBase36(length: number): string {
  let text = "";
  while (text.length < length) text += Math.random().toString(36).slice(2);
  return text.slice(0, length);
}

/** A random UUID, or base-36 time and random digits where the web view has no UUIDs. */
export function randomId(): string {
  const source = globalThis.crypto;
  if (source && typeof source.randomUUID === "function") return source.randomUUID();
  return `${Date.now().toString(36)}-${randomBase36(10)}`;
}

/**
 * The client id of a start: the one this tab used for the recording unless the start takes the
 * meeting over, else a new one.
 */
export function chooseClientId(resumeRecordingId: string | null, takeover: boolean): string {
  if (!takeover && resumeRecordingId) {
    const stored = readItem(liveClientKey(resumeRecordingId), "session");
    if (stored) return stored;
  }
  return randomId();
}
