// The socket over which a participant follows a live meeting: transcript, notes, the host's state
// and the room's events. It retries until the meeting ends or the server turns the user away.
import {
  parseServerFrame,
  type ClientFrame,
  type DoneFrame,
  type LiveNote,
  type LiveTranscript,
  type ServerFrame,
  type ViewerReadyFrame,
} from "@/api/speech";
import { streamUrls } from "@/api/stream";
import { idText } from "./frameRules";
import type { WebSocketFactory } from "./ownerSocket";
import { finalsFromList, TRANSCRIPT_FRAMES, type SegmentContext } from "./segments";
import { startTokenRefresh } from "./tokenRefresh";
import { TranscriptKeeper } from "./transcriptKeeper";
import {
  SERVER_CLOSES,
  sortNotes,
  VIEWER_CLOSES,
  viewerRetryDelayMs,
  viewerSocketPath,
} from "./viewerRules";

const OPEN_TIMEOUT_MS = 8_000;
const READY_TIMEOUT_MS = 20_000;
const PING_MS = 15_000;
const SILENCE_MS = 45_000;
const CLOSE_WAIT_MS = 10_000;

/** What to do after a 4003 close without a reason, decided from a fresh look at the recording. */
export type AccessDecision = "blocked" | "leave" | "stop" | "retry";

/** The meeting as the viewer's ready frame describes it. */
export type ViewerSnapshot = {
  ready: ViewerReadyFrame;
  /** The notes, sorted by their time in the meeting. */
  notes: LiveNote[];
};

/** The host's state and the recorded duration. */
export type HostState = { state: string; duration: number | null };

export type ViewerSocketOptions = {
  recordingId: string;
  /** A project owner or administrator watching without being a participant. */
  observe?: boolean;
  /** The meeting is a group call: a 4004 close ends it. */
  inGroupCall?: boolean;
  /** An access token for each connection and every token refresh. */
  getToken(): Promise<string | null>;
  /** After a 4003 close without a reason: fetch the recording and decide. */
  checkAccess(): Promise<AccessDecision>;
  /** Candidate addresses of a path; `streamUrls` by default. */
  urls?(path: string): string[];
  /** `new WebSocket(url)` by default. */
  createSocket?: WebSocketFactory;

  onReady?(snapshot: ViewerSnapshot): void;
  onTranscript?(transcript: LiveTranscript): void;
  onHostState?(host: HostState): void;
  /** Whether the meeting's owner is connected. */
  onOwnerPresence?(connected: boolean): void;
  /** A frame said `scheduled` false: the scheduled meeting has started. */
  onScheduledStarted?(): void;
  /** The meeting is over. */
  onDone?(frame: DoneFrame): void;
  /** The user is blocked from this meeting. */
  onBlocked?(): void;
  /** The user may not observe this meeting anonymously. */
  onObserveForbidden?(): void;
  /** The group call is gone, or the user must leave it. */
  onLeave?(): void;
  /** Every frame the viewer does not consume, unchanged. */
  onRoomEvent?(frame: ServerFrame): void;
};

type Outcome = "opened" | "stop" | "next";

export class ViewerSocket {
  private socket: WebSocket | null = null;
  private ownerLiveSessionId: string | null = null;
  private retry = 0;
  private stopped = false;
  private started = false;
  private retryTimer: ReturnType<typeof setTimeout> | null = null;
  private readyTimer: ReturnType<typeof setTimeout> | null = null;
  private silenceTimer: ReturnType<typeof setTimeout> | null = null;
  private pingTimer: ReturnType<typeof setInterval> | null = null;
  private stopTokenRefresh: (() => void) | null = null;
  private closing: Promise<void> | null = null;
  private readonly keeper: TranscriptKeeper;

  constructor(private readonly options: ViewerSocketOptions) {
    // A closed viewer reports nothing more: its page may already show other rows.
    this.keeper = new TranscriptKeeper((transcript) => {
      if (!this.stopped) options.onTranscript?.(transcript);
    });
  }

  /** The meeting's transcript as seen by this viewer. */
  get transcript(): LiveTranscript {
    return this.keeper.current;
  }

  /** Starts connecting (once). */
  start(): void {
    if (this.started) return;
    this.started = true;
    void this.connect();
  }

  /** Whether the socket is open. */
  isOpen(): boolean {
    return this.socket !== null && this.socket.readyState === this.socket.OPEN;
  }

  /** Sends a room command ("note_create"...) when the socket is open; says whether it was sent. */
  send(frame: ClientFrame): boolean {
    if (!this.isOpen()) return false;
    this.socket?.send(JSON.stringify(frame));
    return true;
  }

  /** Closes for good (leaving the page); resolves when the socket closed, at most 10 s later. */
  close(): Promise<void> {
    if (this.closing) return this.closing;
    const socket = this.socket;
    // Detached first, so the close event that follows is not taken for a lost connection.
    this.socket = null;
    this.stop();
    this.closing = new Promise((resolve) => {
      if (socket === null || socket.readyState === socket.CLOSED) {
        resolve();
        return;
      }
      const timer = setTimeout(resolve, CLOSE_WAIT_MS);
      socket.addEventListener("close", () => {
        clearTimeout(timer);
        resolve();
      });
      socket.close(1000);
    });
    return this.closing;
  }

  private async connect(): Promise<void> {
    const token = await this.options.getToken().catch(() => null);
    if (this.stopped) return;
    if (token) {
      const path = viewerSocketPath(this.options.recordingId, token, this.options.observe === true);
      for (const url of (this.options.urls ?? streamUrls)(path)) {
        const outcome = await this.open(url);
        if (outcome === "opened" || outcome === "stop" || this.stopped) return;
      }
    }
    this.scheduleRetry();
  }

  /** Opens one address: waits at most 8 seconds for the open. */
  private open(url: string): Promise<Outcome> {
    return new Promise((resolve) => {
      const socket = (this.options.createSocket ?? ((address) => new WebSocket(address)))(url);
      const settle = (outcome: Outcome): void => {
        clearTimeout(timer);
        socket.removeEventListener("open", onOpen);
        socket.removeEventListener("close", onClose);
        resolve(outcome);
      };
      const onOpen = (): void => {
        settle(this.stopped ? "stop" : "opened");
        if (this.stopped) socket.close(1000);
        else this.adopt(socket);
      };
      const onClose = (event: CloseEvent): void => {
        settle(this.turnedAway(event.code, event.reason) ? "stop" : "next");
      };
      const timer = setTimeout(() => {
        settle("next");
        socket.close();
      }, OPEN_TIMEOUT_MS);
      socket.addEventListener("open", onOpen);
      socket.addEventListener("close", onClose);
    });
  }

  /** Handles the closes that end all retries; says whether this was one. */
  private turnedAway(code: number, reason: string): boolean {
    if (code === SERVER_CLOSES.observeForbidden) {
      this.stop();
      this.options.onObserveForbidden?.();
      return true;
    }
    if (code === SERVER_CLOSES.accessDenied && reason === SERVER_CLOSES.blockedReason) {
      this.stop();
      this.options.onBlocked?.();
      return true;
    }
    return false;
  }

  private adopt(socket: WebSocket): void {
    this.socket = socket;
    socket.addEventListener("message", (event) => this.onMessage(socket, event));
    socket.addEventListener("close", (event) => {
      if (socket === this.socket) this.lost(event.code, event.reason);
    });
    this.readyTimer = setTimeout(
      () => this.closeSelf(VIEWER_CLOSES.readyTimeout),
      READY_TIMEOUT_MS,
    );
    this.pingTimer = setInterval(() => this.send({ type: "ping" }), PING_MS);
    this.heard();
    this.stopTokenRefresh = startTokenRefresh(
      () => this.options.getToken(),
      (token) => this.send({ type: "auth_refresh", token }),
    );
  }

  /** Something arrived: the silence timer starts again. */
  private heard(): void {
    if (this.silenceTimer !== null) clearTimeout(this.silenceTimer);
    this.silenceTimer = setTimeout(
      () => this.closeSelf(VIEWER_CLOSES.heartbeatTimeout),
      SILENCE_MS,
    );
  }

  /** Closes the socket with one of the client's codes and retries, without waiting for the close. */
  private closeSelf(close: { code: number; reason: string }): void {
    const socket = this.socket;
    if (socket === null) return;
    this.socket = null;
    socket.close(close.code, close.reason);
    this.lost(close.code, close.reason);
  }

  private onMessage(socket: WebSocket, event: MessageEvent): void {
    if (socket !== this.socket) return;
    this.heard();
    const frame = parseServerFrame(event.data);
    if (frame === null) return;
    const recordingId = idText(frame.recording_id);
    if (
      frame.type === "ready" &&
      recordingId !== null &&
      recordingId !== this.options.recordingId
    ) {
      this.closeSelf(VIEWER_CLOSES.unexpectedRecording);
      return;
    }
    if (recordingId !== null && recordingId !== this.options.recordingId) return;
    // The owner's presence names its new live session; take it before filtering by it.
    if (frame.type === "owner_connection" && typeof frame.live_session_id === "string") {
      this.ownerLiveSessionId = frame.live_session_id;
    }
    const liveSessionId = idText(frame.live_session_id);
    if (
      frame.type !== "ready" &&
      liveSessionId !== null &&
      this.ownerLiveSessionId !== null &&
      liveSessionId !== this.ownerLiveSessionId
    ) {
      return;
    }
    if (frame.scheduled === false) this.options.onScheduledStarted?.();
    if (TRANSCRIPT_FRAMES.has(frame.type)) {
      this.keeper.apply(frame, this.segmentContext());
      return;
    }
    switch (frame.type) {
      case "ready":
        this.onReady(frame as ViewerReadyFrame);
        return;
      case "pong":
      case "auth_refreshed":
        return;
      case "recording_state":
        this.reportHostState(frame.state, frame.duration);
        return;
      case "owner_connection":
        if (typeof frame.live_owner_connected === "boolean") {
          this.options.onOwnerPresence?.(frame.live_owner_connected);
        }
        this.reportHostState(frame.recording_state, frame.duration);
        return;
      case "done":
        // The meeting is over: nothing to come back to.
        this.keeper.clearPartials();
        this.stop();
        this.options.onDone?.(frame as DoneFrame);
        return;
      default:
        this.options.onRoomEvent?.(frame);
    }
  }

  private onReady(ready: ViewerReadyFrame): void {
    if (this.readyTimer !== null) clearTimeout(this.readyTimer);
    this.readyTimer = null;
    if (typeof ready.live_session_id === "string") this.ownerLiveSessionId = ready.live_session_id;
    this.retry = 0;
    this.keeper.replaceFinals(finalsFromList(ready.segments, this.segmentContext()));
    this.options.onReady?.({ ready, notes: sortNotes(ready.notes) });
    this.reportHostState(ready.recording_state, ready.duration);
    if (typeof ready.live_owner_connected === "boolean") {
      this.options.onOwnerPresence?.(ready.live_owner_connected);
    }
  }

  private reportHostState(state: unknown, duration: unknown): void {
    if (typeof state !== "string") return;
    const seconds = typeof duration === "number" && Number.isFinite(duration) ? duration : null;
    this.options.onHostState?.({ state, duration: seconds });
  }

  private segmentContext(): SegmentContext {
    return { liveSessionId: this.ownerLiveSessionId, keepSourceLanguage: false };
  }

  /** The open socket was lost or closed with `code`. */
  private lost(code: number, reason: string): void {
    this.socket = null;
    this.stopTimers();
    if (this.stopped) return;
    this.keeper.clearPartials();
    if (this.turnedAway(code, reason)) return;
    if (code === SERVER_CLOSES.notFound && this.options.inGroupCall) {
      this.stop();
      this.options.onLeave?.();
      return;
    }
    if (code === SERVER_CLOSES.accessDenied) {
      void this.decideAccess();
      return;
    }
    this.scheduleRetry();
  }

  private async decideAccess(): Promise<void> {
    const decision = await this.options.checkAccess().catch((): AccessDecision => "retry");
    if (this.stopped) return;
    if (decision === "retry") {
      this.scheduleRetry();
      return;
    }
    this.stop();
    if (decision === "blocked") this.options.onBlocked?.();
    else if (decision === "leave") this.options.onLeave?.();
  }

  private scheduleRetry(): void {
    if (this.stopped) return;
    const wait = viewerRetryDelayMs(this.retry);
    this.retry += 1;
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null;
      void this.connect();
    }, wait);
  }

  private stopTimers(): void {
    for (const timer of [this.readyTimer, this.silenceTimer]) {
      if (timer !== null) clearTimeout(timer);
    }
    if (this.pingTimer !== null) clearInterval(this.pingTimer);
    this.readyTimer = this.silenceTimer = this.pingTimer = null;
    this.stopTokenRefresh?.();
    this.stopTokenRefresh = null;
  }

  private stop(): void {
    if (this.stopped) return;
    this.stopped = true;
    this.stopTimers();
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
    this.keeper.dispose();
  }
}
