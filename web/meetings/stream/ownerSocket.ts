// The meeting owner's socket to the speech server: handshake over each candidate address, the
// frames of one live session, keep-alive and token refresh, the connection watchdog and the
// reconnect window. The recorder owns the session's state; this class owns the connection.
import {
  parseServerFrame,
  type ClientFrame,
  type DoneFrame,
  type LiveTranscript,
  type OwnerReadyFrame,
  type RecordingStateFrame,
  type ServerFrame,
  type SupersededFrame,
  type TranscriptSegment,
} from "@/api/speech";
import { recordingErrors } from "@/api/recordingErrors";
import { streamUrls } from "@/api/stream";
import { ConnectionWatchdog, type PageEventSource } from "./connectionWatchdog";
import {
  belongsToSession,
  doneConfirmsCompletion,
  errorFrameMessage,
  idText,
  unconfirmedDoneMessage,
  warningFrameMessage,
} from "./frameRules";
import { recordingError } from "./codedError";
import { HandshakeCancelled, ownerHandshake } from "./handshake";
import { hideToken, ownerSocketPath, ownerSocketQuery, type OwnerQuery } from "./ownerUrl";
import { DEFAULT_GRACE_SECONDS, ReconnectWindow, type AttemptOutcome } from "./reconnectWindow";
import { finalsFromList, TRANSCRIPT_FRAMES, type SegmentContext } from "./segments";
import { startTokenRefresh } from "./tokenRefresh";
import { TranscriptKeeper } from "./transcriptKeeper";

/** Opens a WebSocket; tests pass a fake written to the browser's contract. */
export type WebSocketFactory = (url: string) => WebSocket;

/** The state of the audio path, for the watchdog's checks and its trace lines. */
export type AudioHealth = {
  /** The playback context's state ("running", "suspended", "closed"), or "none". */
  contextState: string;
  /** The microphone track's ready state ("live", "ended"), or "none". */
  trackState: string;
  muted: boolean;
  paused: boolean;
};

/** How a socket closed. */
export type CloseInfo = { code: number; wasClean: boolean };

/** What the recorder gives the owner socket. */
export type OwnerSocketOptions = {
  projectId: string;
  query: OwnerQuery;
  /** The recording to attach to on the first connection; reconnects use the confirmed one. */
  resumeRecordingId?: string | null;
  /** A fresh access token, for the periodic "auth_refresh" and every reconnect attempt. */
  getToken(): Promise<string | null>;
  /**
   * Runs before every reconnect attempt (the recorder GETs the recording there). A "done" frame
   * returned ends the session as if the server had sent it; null lets the attempt go on.
   */
  beforeReconnect?(): Promise<DoneFrame | null>;
  /** Frames to send once a reconnect succeeded ("audio_source_changed", "stop", "pause"...). */
  framesAfterReconnect?(ready: OwnerReadyFrame): ClientFrame[];
  /** The audio path's state; absent means healthy and not paused. */
  audioHealth?(): AudioHealth;
  /** Asked to reacquire a microphone whose audio stopped flowing. */
  recoverMicrophone?(reason: string): void;
  /** Candidate addresses of a path; `streamUrls` by default. */
  urls?(path: string): string[];
  /** `new WebSocket(url)` by default. */
  createSocket?: WebSocketFactory;
  /** Where the watchdog hears page lifecycle events; the browser's window and document by default. */
  pageEvents?: PageEventSource | null;

  /** A ready frame was applied; `reconnected` is true after a reconnect. */
  onReady?(ready: OwnerReadyFrame, reconnected: boolean): void;
  /** The transcript changed. */
  onTranscript?(transcript: LiveTranscript): void;
  /** Every partial and final segment as it arrives (for spoken translation). */
  onSegment?(segment: TranscriptSegment): void;
  onRecordingState?(frame: RecordingStateFrame): void;
  /** The speech provider behind the server is reconnecting (true) or back (false). */
  onProviderReconnecting?(reconnecting: boolean): void;
  /** The server confirmed the end of the meeting. */
  onDone?(frame: DoneFrame): void;
  /**
   * An error to show: "RECORDING_ERROR:<code>" or a text. Comes from "error" and "warning" frames
   * and from a "done" frame that does not confirm completion; the state does not change.
   */
  onError?(message: string): void;
  /** Another tab holds the meeting: a "superseded" frame, or a reconnect refused with 602. */
  onSuperseded?(frame: SupersededFrame | null): void;
  /** Every frame the socket does not consume, unchanged. */
  onRoomEvent?(frame: ServerFrame): void;
  /** The current socket was lost; the reconnect window starts. */
  onDisconnected?(info: CloseInfo): void;
  /** The connection is gone for good ("RECORDING_ERROR:501"): the session ends. */
  onConnectionLost?(error: string): void;
  /** One diagnostic line for the capture trace. */
  onTrace?(step: string): void;
};

/** The error that ends a session whose connection cannot come back. */
const CONNECTION_LOST = recordingError(recordingErrors.connectionLost);
/** A reconnect refused with this code: another tab holds the meeting. */
const HELD_ELSEWHERE = recordingError(recordingErrors.heldElsewhere);

/** What the socket assumes without an `audioHealth` hook: audio flows and nothing is paused. */
const HEALTHY: AudioHealth = {
  contextState: "running",
  trackState: "live",
  muted: false,
  paused: false,
};

export class OwnerSocket {
  private socket: WebSocket | null = null;
  /** Only a ready frame confirms a recording; the one to resume is merely asked for. */
  private confirmedRecordingId: string | null = null;
  private currentLiveSessionId: string | null = null;
  private graceSeconds = DEFAULT_GRACE_SECONDS;
  private provider = false;
  /** Set once the session no longer wants a connection: closed by the client, superseded, done. */
  private finished = false;
  private started = false;
  private sentFrames = 0;
  private sentBytes = 0;
  private reconnect: ReconnectWindow | null = null;
  private stopTokenRefresh: (() => void) | null = null;
  private readonly handshakeAbort = new AbortController();
  private readonly keeper: TranscriptKeeper;
  private readonly watchdog: ConnectionWatchdog;

  constructor(private readonly options: OwnerSocketOptions) {
    this.keeper = new TranscriptKeeper((transcript) => options.onTranscript?.(transcript));
    this.watchdog = new ConnectionWatchdog(
      {
        isStopping: () => this.finished,
        isReconnecting: () => this.reconnect?.active === true,
        isSocketOpen: () => this.isOpen(),
        sendPing: () => this.sendPing(),
        forceReconnect: (reason) => this.forceReconnect(reason),
        isAudioRunning: () => {
          const health = this.audioHealth();
          return health.contextState === "running" && health.trackState === "live" && !health.muted;
        },
        isPaused: () => this.audioHealth().paused,
        recoverMicrophone: (reason) => options.recoverMicrophone?.(reason),
        onPageLeaving: () => {
          // The browser closes the socket next; that close is no network loss.
          this.finished = true;
        },
        describe: () => this.describe(),
        trace: (line) => this.trace(line),
      },
      options.pageEvents,
    );
  }

  /** The recording id confirmed by the last ready frame. */
  get recordingId(): string | null {
    return this.confirmedRecordingId;
  }

  /** The live session id of the last ready frame. */
  get liveSessionId(): string | null {
    return this.currentLiveSessionId;
  }

  /** Whether the speech provider is reconnecting (audio must be held meanwhile). */
  get providerReconnecting(): boolean {
    return this.provider;
  }

  /** The session's transcript. */
  get transcript(): LiveTranscript {
    return this.keeper.current;
  }

  /**
   * Opens the first connection with `token`; resolves with the ready frame once the handshake
   * succeeded (keep-alive, watchdog and token refresh then run), rejects with the handshake's
   * message otherwise.
   */
  async connect(token: string): Promise<OwnerReadyFrame> {
    if (this.started) throw new Error("This owner socket has already connected once.");
    this.started = true;
    const query = this.options.query;
    const result = await this.handshake(token, this.options.resumeRecordingId ?? null, query);
    if (this.finished) {
      result.socket.close();
      throw new HandshakeCancelled();
    }
    this.adopt(result.socket, result.ready, false);
    this.watchdog.listen();
    this.startKeepAlive();
    return result.ready;
  }

  /**
   * Sends audio (binary) or a frame on the current socket when it is open; says whether it was
   * sent. A "stop" is preceded by this socket's "audio_stats".
   */
  send(data: ArrayBuffer | ArrayBufferView | ClientFrame): boolean {
    const socket = this.socket;
    if (socket === null || socket.readyState !== socket.OPEN) return false;
    if (data instanceof ArrayBuffer || ArrayBuffer.isView(data)) {
      socket.send(data);
      this.sentFrames += 1;
      this.sentBytes += data.byteLength;
      return true;
    }
    if (data.type === "stop") this.sendStats(socket);
    socket.send(JSON.stringify(data));
    return true;
  }

  /** Whether the current socket is open. */
  isOpen(): boolean {
    return this.socket !== null && this.socket.readyState === this.socket.OPEN;
  }

  /** Empties the partial list (on pause and resume). */
  clearPartials(): void {
    this.keeper.clearPartials();
  }

  /** Stops the keep-alive and token refresh while a stop waits for "done". */
  stopKeepAlive(): void {
    this.watchdog.stopHeartbeat();
    this.stopTokenRefresh?.();
    this.stopTokenRefresh = null;
  }

  /** Ends everything: the socket closes, no reconnect follows, no timer stays behind. */
  close(): void {
    this.finish();
  }

  private finish(): void {
    this.finished = true;
    this.handshakeAbort.abort();
    this.reconnect?.cancel();
    this.stopKeepAlive();
    this.watchdog.stop();
    this.keeper.clearPartials();
    this.keeper.dispose();
    this.setProvider(false);
    const socket = this.socket;
    this.socket = null;
    if (socket !== null && socket.readyState <= socket.OPEN) socket.close(1000);
  }

  private handshake(token: string, resumeRecordingId: string | null, query: OwnerQuery) {
    const path = ownerSocketPath(this.options.projectId);
    const search = ownerSocketQuery(token, query, resumeRecordingId);
    const urls = (this.options.urls ?? streamUrls)(path).map((url) => `${url}?${search}`);
    this.trace(`Đang kết nối máy chủ: ${urls.map(hideToken).join(", ")}`);
    return ownerHandshake({
      urls,
      createSocket: this.options.createSocket ?? ((url) => new WebSocket(url)),
      onProviderFlag: (reconnecting) => this.setProvider(reconnecting),
      signal: this.handshakeAbort.signal,
    });
  }

  private adopt(socket: WebSocket, ready: OwnerReadyFrame, reconnected: boolean): void {
    this.socket = socket;
    this.sentFrames = 0;
    this.sentBytes = 0;
    socket.addEventListener("message", (event) => this.onMessage(socket, event));
    socket.addEventListener("close", (event) => this.onClose(socket, event));
    this.confirmedRecordingId = idText(ready.recording_id);
    if (typeof ready.live_session_id === "string")
      this.currentLiveSessionId = ready.live_session_id;
    const grace = ready.reconnect_grace_seconds;
    if (typeof grace === "number" && grace > 0) this.graceSeconds = grace;
    if (Array.isArray(ready.segments)) {
      this.keeper.replaceFinals(finalsFromList(ready.segments, this.segmentContext()));
    } else {
      this.keeper.clearPartials();
    }
    this.trace(`Máy chủ sẵn sàng (recording_id=${this.confirmedRecordingId ?? "?"})`);
    this.options.onReady?.(ready, reconnected);
  }

  private startKeepAlive(): void {
    this.watchdog.startHeartbeat();
    this.stopTokenRefresh?.();
    this.stopTokenRefresh = startTokenRefresh(
      () => this.options.getToken(),
      (token) => this.send({ type: "auth_refresh", token }),
      (error) => this.trace(`Không làm mới được token: ${String(error)}`),
    );
  }

  private segmentContext(): SegmentContext {
    return { liveSessionId: this.currentLiveSessionId, keepSourceLanguage: true };
  }

  private onMessage(socket: WebSocket, event: MessageEvent): void {
    if (socket !== this.socket) return;
    const frame = parseServerFrame(event.data);
    if (frame === null) return;
    const ids = {
      recordingId: this.confirmedRecordingId,
      liveSessionId: this.currentLiveSessionId,
    };
    if (!belongsToSession(frame, ids)) return;
    if (frame.type === "provider_reconnecting") this.setProvider(true);
    else if (["provider_reconnected", "done", "error"].includes(frame.type))
      this.setProvider(false);
    if (TRANSCRIPT_FRAMES.has(frame.type)) {
      const segment = this.keeper.apply(frame, this.segmentContext());
      if (segment !== null) this.options.onSegment?.(segment);
      return;
    }
    switch (frame.type) {
      case "provider_reconnecting":
      case "provider_reconnected":
      case "auth_refreshed":
      case "ready":
        return;
      case "pong":
        this.watchdog.pong(socket);
        return;
      case "recording_state":
        this.options.onRecordingState?.(frame as RecordingStateFrame);
        return;
      case "done":
        this.onDone(frame as DoneFrame);
        return;
      case "superseded":
        this.onSuperseded(frame as SupersededFrame);
        return;
      case "error":
        this.options.onError?.(errorFrameMessage(frame));
        return;
      case "warning": {
        console.warn("[Tavrel WS]", frame.message);
        const message = warningFrameMessage(frame);
        if (message !== null) this.options.onError?.(message);
        return;
      }
      default:
        this.options.onRoomEvent?.(frame);
    }
  }

  private onDone(frame: DoneFrame): void {
    if (!doneConfirmsCompletion(frame)) {
      this.options.onError?.(unconfirmedDoneMessage(frame));
      return;
    }
    this.finish();
    this.options.onDone?.(frame);
  }

  private onSuperseded(frame: SupersededFrame | null): void {
    this.finish();
    this.options.onSuperseded?.(frame);
  }

  private onClose(socket: WebSocket, event: CloseEvent): void {
    if (socket !== this.socket) return;
    this.socket = null;
    this.connectionLost({ code: event.code, wasClean: event.wasClean });
  }

  private connectionLost(info: CloseInfo): void {
    if (this.finished) return;
    this.stopKeepAlive();
    this.setProvider(false);
    this.keeper.clearPartials();
    const online = typeof navigator === "undefined" ? "unknown" : String(navigator.onLine);
    const visibility = typeof document === "undefined" ? "unknown" : document.visibilityState;
    this.trace(
      `Mất kết nối máy chủ: code=${info.code}, clean=${info.wasClean}, ` +
        `visibility=${visibility}, online=${online}`,
    );
    const recordingId = this.confirmedRecordingId;
    if (recordingId === null) {
      this.finish();
      this.options.onConnectionLost?.(CONNECTION_LOST);
      return;
    }
    this.options.onRoomEvent?.({
      type: "owner_connection",
      recording_id: recordingId,
      live_owner_connected: false,
    });
    this.options.onDisconnected?.(info);
    this.reconnect = new ReconnectWindow({
      graceMs: this.graceSeconds * 1000,
      attempt: (attempt) => this.attemptReconnect(attempt, recordingId),
      onExpired: () => {
        this.trace("Hết thời gian chờ kết nối lại");
        this.finish();
        this.options.onConnectionLost?.(CONNECTION_LOST);
      },
    });
  }

  private async attemptReconnect(attempt: number, recordingId: string): Promise<AttemptOutcome> {
    this.trace(`Thử kết nối lại lần ${attempt + 1}`);
    const ended = (await this.options.beforeReconnect?.()) ?? null;
    if (this.finished) return "finished";
    if (ended !== null) {
      this.onDone(ended);
      return "finished";
    }
    const health = this.audioHealth();
    if (health.trackState === "ended" && !health.paused) {
      this.options.recoverMicrophone?.("microphone track ended");
    }
    const token = await this.options.getToken();
    if (this.finished) return "finished";
    if (!token) throw new Error("Not authenticated");
    const query = { ...this.options.query, takeover: false };
    let result;
    try {
      result = await this.handshake(token, recordingId, query);
    } catch (error) {
      if (error instanceof HandshakeCancelled) return "finished";
      const message = error instanceof Error ? error.message : String(error);
      this.trace(`Kết nối lại thất bại: ${message}`);
      if (message === HELD_ELSEWHERE) {
        this.onSuperseded(null);
        return "finished";
      }
      return "retry";
    }
    if (this.finished) {
      result.socket.close();
      return "finished";
    }
    this.reconnect = null;
    this.adopt(result.socket, result.ready, true);
    this.startKeepAlive();
    this.options.onRoomEvent?.({
      type: "owner_connection",
      recording_id: this.confirmedRecordingId,
      live_owner_connected: true,
    });
    for (const frame of this.options.framesAfterReconnect?.(result.ready) ?? []) this.send(frame);
    return "finished";
  }

  private forceReconnect(reason: string): void {
    if (this.finished) return;
    this.trace(`Buộc kết nối lại: ${reason}`);
    if (this.reconnect?.active) {
      this.reconnect.runNow();
      return;
    }
    const socket = this.socket;
    if (socket === null) return;
    this.socket = null;
    socket.close();
    this.connectionLost({ code: 1006, wasClean: false });
  }

  private sendPing(): WebSocket | null {
    const socket = this.socket;
    if (socket === null || !this.send({ type: "ping" })) return null;
    this.sendStats(socket);
    return socket;
  }

  private sendStats(socket: WebSocket): void {
    socket.send(
      JSON.stringify({ type: "audio_stats", frames: this.sentFrames, bytes: this.sentBytes }),
    );
  }

  private setProvider(reconnecting: boolean): void {
    if (this.provider === reconnecting) return;
    this.provider = reconnecting;
    this.options.onProviderReconnecting?.(reconnecting);
  }

  private audioHealth(): AudioHealth {
    return this.options.audioHealth?.() ?? HEALTHY;
  }

  private describe(): string {
    const health = this.audioHealth();
    const state = this.socket === null ? "none" : String(this.socket.readyState);
    return (
      `socket=${state}; paused=${health.paused}; reconnecting=${this.reconnect?.active === true}; ` +
      `context=${health.contextState}; track=${health.trackState}; muted=${health.muted}`
    );
  }

  private trace(line: string): void {
    this.options.onTrace?.(line);
  }
}
