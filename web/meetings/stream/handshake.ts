// The owner's handshake: open a socket on each candidate address in turn until one answers with
// its "ready" frame. Each failure explains itself in words the user (or support) can act on.
import { parseServerFrame, type OwnerReadyFrame } from "@/api/speech";
import { errorCodeOf } from "./codedError";
import { errorFrameMessage } from "./frameRules";
import { hideToken } from "./ownerUrl";
import { handshakeMessages } from "./handshakeMessages";

/** How long one address may take to answer with "ready". */
export const HANDSHAKE_TIMEOUT_MS = 10_000;

/** A handshake that ended because the session was closed meanwhile. */
export class HandshakeCancelled extends Error {
  constructor() {
    super("The connection attempt was cancelled.");
    this.name = "HandshakeCancelled";
  }
}

/** What a successful handshake hands over; the caller attaches its own handlers at once. */
export type HandshakeResult = { socket: WebSocket; ready: OwnerReadyFrame; url: string };

export type HandshakeOptions = {
  /** Full addresses, query included, tried in order. */
  urls: string[];
  createSocket(url: string): WebSocket;
  /** "provider_reconnecting" (true) and "provider_reconnected" (false) before the ready frame. */
  onProviderFlag?(reconnecting: boolean): void;
  signal?: AbortSignal;
  timeoutMs?: number;
};

/** The server's address up to "/api", as the unreachable-server message names it. */
function serverBase(url: string): string {
  const at = url.indexOf("/api");
  return hideToken(at < 0 ? url : url.slice(0, at));
}

function closeMessage(event: CloseEvent): string {
  if (event.code === 4001) return handshakeMessages.tokenExpired;
  if (event.code === 4003) return handshakeMessages.accessDenied;
  const reason = event.reason ? `: ${event.reason}` : "";
  return `WebSocket closed before handshake (code ${event.code}${reason}). Cloudflare tunnel may not be running.`;
}

function attempt(url: string, options: HandshakeOptions): Promise<HandshakeResult> {
  return new Promise((resolve, reject) => {
    if (options.signal?.aborted) {
      reject(new HandshakeCancelled());
      return;
    }
    const socket = options.createSocket(url);
    socket.binaryType = "arraybuffer";
    const finish = (outcome: () => void, keepOpen: boolean): void => {
      clearTimeout(timer);
      socket.removeEventListener("message", onMessage);
      socket.removeEventListener("error", onError);
      socket.removeEventListener("close", onClose);
      options.signal?.removeEventListener("abort", onAbort);
      if (!keepOpen && socket.readyState <= socket.OPEN) socket.close();
      outcome();
    };
    const fail = (message: string): void => finish(() => reject(new Error(message)), false);
    const onMessage = (event: MessageEvent): void => {
      const frame = parseServerFrame(event.data);
      if (frame === null) return;
      if (frame.type === "provider_reconnecting") options.onProviderFlag?.(true);
      else if (frame.type === "provider_reconnected") options.onProviderFlag?.(false);
      else if (frame.type === "error") {
        const message = errorFrameMessage(frame);
        fail(errorCodeOf(message) !== null ? message : String(frame.message ?? message));
      } else if (frame.type === "ready") {
        finish(() => resolve({ socket, ready: frame as OwnerReadyFrame, url }), true);
      }
    };
    const onError = (): void =>
      fail(
        `ASR model server is not reachable at ${serverBase(url)}. Start the model server and make sure it allows WebSocket upgrades.`,
      );
    const onClose = (event: CloseEvent): void => fail(closeMessage(event));
    const onAbort = (): void => finish(() => reject(new HandshakeCancelled()), false);
    const timer = setTimeout(
      () => fail(`WebSocket connection timed out. Backend URL: ${hideToken(url)}`),
      options.timeoutMs ?? HANDSHAKE_TIMEOUT_MS,
    );
    socket.addEventListener("message", onMessage);
    socket.addEventListener("error", onError);
    socket.addEventListener("close", onClose);
    options.signal?.addEventListener("abort", onAbort);
  });
}

/**
 * Tries every address in order. When all fail, a "RECORDING_ERROR:<code>" refusal is rethrown
 * unchanged; otherwise the last failure's message is followed by the addresses tried.
 */
export async function ownerHandshake(options: HandshakeOptions): Promise<HandshakeResult> {
  if (options.urls.length === 0) throw new Error("No speech server address is configured.");
  let lastMessage = "";
  let refusal: Error | null = null;
  for (const url of options.urls) {
    try {
      return await attempt(url, options);
    } catch (error) {
      if (error instanceof HandshakeCancelled) throw error;
      const failure = error instanceof Error ? error : new Error(String(error));
      if (errorCodeOf(failure.message) !== null) refusal = failure;
      lastMessage = failure.message;
    }
  }
  if (refusal !== null) throw refusal;
  throw new Error(`${lastMessage} Tried: ${options.urls.map(hideToken).join(", ")}`);
}
