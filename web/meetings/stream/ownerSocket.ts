// The meeting owner's socket to the speech server: handshake over each candidate address, the
// frames of one live session, keep-alive and token refresh, the connection watchdog and the
// reconnect window. The recorder owns the session's state; this class owns the connection.
import type {
  ClientFrame,
  DoneFrame,
  LiveTranscript,
  OwnerReadyFrame,
  RecordingStateFrame,
  ServerFrame,
  SupersededFrame,
  TranscriptSegment,
} from "@/api/speech";
import type { OwnerQuery } from "./ownerUrl";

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

export class OwnerSocket {
  constructor(private readonly options: OwnerSocketOptions) {}

  /** The recording id confirmed by the last ready frame. */
  get recordingId(): string | null {
    throw new Error("OwnerSocket is not built yet");
  }

  /** The live session id of the last ready frame. */
  get liveSessionId(): string | null {
    throw new Error("OwnerSocket is not built yet");
  }

  /** Whether the speech provider is reconnecting (audio must be held meanwhile). */
  get providerReconnecting(): boolean {
    throw new Error("OwnerSocket is not built yet");
  }

  /** The session's transcript. */
  get transcript(): LiveTranscript {
    throw new Error("OwnerSocket is not built yet");
  }

  /**
   * Opens the first connection with `token`; resolves with the ready frame once the handshake
   * succeeded (keep-alive, watchdog and token refresh then run), rejects with the handshake's
   * message otherwise.
   */
  connect(token: string): Promise<OwnerReadyFrame> {
    void token;
    throw new Error("OwnerSocket is not built yet");
  }

  /**
   * Sends audio (binary) or a frame on the current socket when it is open; says whether it was
   * sent. A "stop" is preceded by this socket's "audio_stats".
   */
  send(data: ArrayBuffer | ArrayBufferView | ClientFrame): boolean {
    void data;
    throw new Error("OwnerSocket is not built yet");
  }

  /** Whether the current socket is open. */
  isOpen(): boolean {
    throw new Error("OwnerSocket is not built yet");
  }

  /** Empties the partial list (on pause and resume). */
  clearPartials(): void {
    throw new Error("OwnerSocket is not built yet");
  }

  /** Stops the keep-alive and token refresh while a stop waits for "done". */
  stopKeepAlive(): void {
    throw new Error("OwnerSocket is not built yet");
  }

  /** Ends everything: the socket closes, no reconnect follows, no timer stays behind. */
  close(): void {
    throw new Error("OwnerSocket is not built yet");
  }
}
