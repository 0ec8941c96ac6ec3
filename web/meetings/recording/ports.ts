// What the recorder needs from the audio capture, the speech server's owner socket and the
// backend. The real recorder wires the audio and stream modules behind these; tests use fakes.
import type {
  AudioDescription,
  CaptureTraceBatch,
  ClientDescription,
  RecordingStatusReply,
} from "@/api/recordingSession";
import type { ClientFrame, LiveTranscript, OwnerReadyFrame } from "@/api/speech";
import type { AudioSourceMode } from "../audio/captureMode";
import type { SocketCloseDetails } from "../audio/recordingDiagnostics";
import type { AudioHealth, OwnerSocketOptions } from "../stream/ownerSocket";

/** The session events the recorder writes to the recording diagnostics. */
export type SessionDiagnosticsEvent =
  "socket_connected" | "socket_close" | "pause" | "resume" | "stop";

/** What the audio session asks of the recorder while it runs. */
export type AudioSessionHooks = {
  /** Audio produced now is dropped. */
  paused(): boolean;
  /** The session is stopping, finalizing or gone. */
  stopping(): boolean;
  /** The owner socket is open. */
  socketOpen(): boolean;
  /** The speech provider is reconnecting: audio is held. */
  providerReconnecting(): boolean;
  /** The session's state, for the diagnostics. */
  recorderState(): string;
  /** The live session id given by the server, for the diagnostics and the stall warning. */
  liveSessionId(): string | null;
  /** The confirmed recording id, for the stall warning. */
  recordingId(): string | null;
  /** Sends one binary audio message on the current socket; false when it could not. */
  send(data: ArrayBuffer): boolean;
  /** No audio frame left within 5 seconds of the stream's start. */
  onNoAudio(): void;
  onLevels(levels: number[]): void;
  onMicrophoneRecovering(recovering: boolean): void;
  /** The microphone or source changed; `generation` goes out in "audio_source_changed". */
  onSourceChanged(generation: string): void;
  /** The audio description changed and should be reported. */
  onAudioChanged(): void;
  /** A failed microphone change leaves an input-only session without audio. */
  pauseSession(): void;
  clearError(): void;
  logStep(step: string, error?: unknown): void;
};

/** How a session's audio is opened. */
export type OpenAudioSessionOptions = {
  mode: AudioSourceMode;
  inputDeviceId?: string;
  initialStream?: MediaStream | null;
  signal: AbortSignal;
  chunkIntervalMs: number;
  hooks: AudioSessionHooks;
};

/** The capture of one session with its audio path, watchers and level meter. */
export interface AudioSession {
  /** Starts the audio stream, the audio-start watchdog and the health monitor. */
  startStream(): void;
  startMeter(): void;
  /** Stops the meter; the levels fall to zero. */
  stopMeter(): void;
  cancelStartWatchdog(): void;
  /**
   * The speech provider went away (true) or came back (false): the audio-start watchdog waits
   * while it is away, and the audio held meanwhile goes out as one message when it is back.
   */
  providerReconnecting(reconnecting: boolean): void;
  /** Sends everything queued as one message. */
  flush(): void;
  /** The socket changed: the audio path's frame and byte counts start again. */
  socketChanged(): void;
  /** Writes one entry of the recording diagnostics (when switched on). */
  diagnose(event: SessionDiagnosticsEvent, close?: SocketCloseDetails): void;
  /** Makes the capture usable again after a pause. */
  prepareResume(): Promise<void>;
  /** Switches the microphone (or, with another mode, the source); answers the new label. */
  changeMicrophone(
    deviceId: string | undefined,
    label: string,
    mode: AudioSourceMode,
  ): Promise<string>;
  /** Reacquires a microphone that stopped giving audio. */
  recoverMicrophone(reason: string): void;
  /** The audio path's state for the connection watchdog (without `paused`). */
  health(): Omit<AudioHealth, "paused">;
  describe(): AudioDescription;
  /** One diagnostic line naming the sources. */
  probeSources(): string;
  /** One diagnostic line with each source's peak level over the next 3 seconds. */
  measurePeaks(): Promise<string>;
  /** Stops everything; later calls do nothing. */
  teardown(): void;
}

/** The owner socket as the recorder uses it. */
export interface OwnerConnection {
  readonly recordingId: string | null;
  readonly liveSessionId: string | null;
  readonly transcript: LiveTranscript;
  connect(token: string): Promise<OwnerReadyFrame>;
  send(data: ArrayBuffer | ArrayBufferView | ClientFrame): boolean;
  isOpen(): boolean;
  clearPartials(): void;
  stopKeepAlive(): void;
  close(): void;
}

/** The backend calls of the session. */
export type RecordingBackend = {
  fetchRecordingStatus(id: string): Promise<RecordingStatusReply>;
  reportCaptureSession(id: string, body: Record<string, unknown>): void;
  sendCaptureTrace(id: string, batch: CaptureTraceBatch): Promise<void>;
  describeClient(): Promise<ClientDescription>;
  /** Tells the backend the start failed with a capture code; it fails the meeting. */
  reportClientError(id: string, code: number): Promise<unknown>;
};

/** Everything the recorder is built from. */
export type RecorderPorts = {
  openAudio(options: OpenAudioSessionOptions): Promise<AudioSession>;
  /** The recording error code (530..537) of a capture failure, or null. */
  captureErrorCode(error: unknown): number | null;
  openConnection(options: OwnerSocketOptions): OwnerConnection;
  /** The stored token with more than 720 seconds left, else a renewed one, else the stored one. */
  getToken(): Promise<string | null>;
  backend: RecordingBackend;
  /** Whether recording diagnostics are switched on. */
  diagnostics(): boolean;
  /** Stops spoken translation when the meeting ends. */
  stopPlayback?(): void;
  appVersion: string;
  /** A monotonic clock in milliseconds. */
  now?(): number;
};
