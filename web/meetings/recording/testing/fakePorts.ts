// Stand-ins for the recorder's ports in unit tests: an audio session and an owner socket that
// behave as their contracts say, driven step by step by the test, and a backend that records.
import type {
  AudioDescription,
  CaptureTraceBatch,
  ClientDescription,
  RecordingStatusReply,
} from "@/api/recordingSession";
import type {
  ClientFrame,
  DoneFrame,
  LiveTranscript,
  OwnerReadyFrame,
  ServerFrame,
} from "@/api/speech";
import { AudioStartWatchdog } from "../../audio/audioStartWatchdog";
import {
  doneConfirmsCompletion,
  errorFrameMessage,
  unconfirmedDoneMessage,
} from "../../stream/frameRules";
import type { CloseInfo, OwnerSocketOptions } from "../../stream/ownerSocket";
import type {
  AudioSession,
  AudioSessionHooks,
  OpenAudioSessionOptions,
  OwnerConnection,
  RecorderPorts,
} from "../ports";

/** How long the fake audio waits for a first frame, as the real watchdog does. */
export const FAKE_AUDIO_START_TIMEOUT_MS = 5000;

/** A promise with its settlers outside. */
function settable<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

export class FakeAudioSession implements AudioSession {
  readonly calls: string[] = [];
  torndown = false;
  private heldAudio = 0;
  /** What `prepareResume` does; resolves by default. */
  prepareResumeResult: () => Promise<void> = async () => undefined;
  /** What `changeMicrophone` does; answers the label by default. */
  changeResult: (label: string) => Promise<string> = async (label) => label;
  private readonly watchdog: AudioStartWatchdog;

  constructor(readonly options: OpenAudioSessionOptions) {
    this.watchdog = new AudioStartWatchdog({
      onExpired: () => this.hooks.onNoAudio(),
      timeoutMs: FAKE_AUDIO_START_TIMEOUT_MS,
    });
  }

  get hooks(): AudioSessionHooks {
    return this.options.hooks;
  }

  /** One audio frame leaves through the recorder, as the audio path sends it. */
  sendFrame(): boolean {
    const sent = this.hooks.send(new ArrayBuffer(1920));
    if (sent) this.watchdog.frameSent();
    return sent;
  }

  startStream(): void {
    this.calls.push("startStream");
    this.watchdog.arm();
  }
  startMeter(): void {
    this.calls.push("startMeter");
    this.hooks.onLevels(new Array<number>(48).fill(0.5));
  }
  stopMeter(): void {
    this.calls.push("stopMeter");
    this.hooks.onLevels(new Array<number>(48).fill(0));
  }
  cancelStartWatchdog(): void {
    this.watchdog.cancel();
  }
  /** As the audio path does: held audio goes out as one message when the provider is back. */
  providerReconnecting(reconnecting: boolean): void {
    this.calls.push(`provider:${reconnecting}`);
    if (reconnecting) {
      this.watchdog.hold();
      return;
    }
    this.watchdog.release();
    if (this.heldAudio && this.hooks.send(new ArrayBuffer(this.heldAudio * 1920))) {
      this.watchdog.frameSent();
    }
    this.heldAudio = 0;
  }
  /** Audio captured while the provider is away: the path keeps it instead of sending. */
  holdFrames(count: number): void {
    this.heldAudio += count;
  }
  flush(): void {
    this.calls.push("flush");
    this.hooks.send(new ArrayBuffer(10));
  }
  socketChanged(): void {
    this.calls.push("socketChanged");
  }
  diagnose(event: string): void {
    this.calls.push(`diagnose:${event}`);
  }
  prepareResume(): Promise<void> {
    this.calls.push("prepareResume");
    return this.prepareResumeResult();
  }
  async changeMicrophone(_deviceId: string | undefined, label: string): Promise<string> {
    this.calls.push(`changeMicrophone:${label}`);
    try {
      return await this.changeResult(label);
    } catch (error) {
      // The audio module pauses an input-only session whose new microphone failed.
      if (this.options.mode === "input_only") this.hooks.pauseSession();
      throw error;
    }
  }
  recoverMicrophone(reason: string): void {
    this.calls.push(`recover:${reason}`);
  }
  health() {
    return { contextState: "running", trackState: "live", muted: false };
  }
  describe(): AudioDescription {
    return { device_label: "Fake mic", audio_frames_processed: 3 };
  }
  probeSources(): string {
    return "sources";
  }
  measurePeaks(): Promise<string> {
    return Promise.resolve("peaks");
  }
  teardown(): void {
    this.cancelStartWatchdog();
    this.torndown = true;
  }
}

export class FakeConnection implements OwnerConnection {
  /** Frames and binary messages sent, in order; binary ones as "audio". */
  readonly sent: Array<ClientFrame | "audio"> = [];
  /** The byte length of every binary message sent, in order. */
  readonly audioBytes: number[] = [];
  open = false;
  closed = false;
  keepAlive = true;
  token: string | null = null;
  transcript: LiveTranscript = { finals: [], partials: [] };
  private handshake = settable<OwnerReadyFrame>();
  private ready: OwnerReadyFrame | null = null;

  constructor(readonly options: OwnerSocketOptions) {}

  get recordingId(): string | null {
    return typeof this.ready?.recording_id === "string" ? this.ready.recording_id : null;
  }
  get liveSessionId(): string | null {
    return typeof this.ready?.live_session_id === "string" ? this.ready.live_session_id : null;
  }

  connect(token: string): Promise<OwnerReadyFrame> {
    this.token = token;
    return this.handshake.promise;
  }

  /** The server's ready frame ends the handshake. */
  acceptReady(ready: Partial<OwnerReadyFrame> = {}): void {
    const frame: OwnerReadyFrame = {
      type: "ready",
      recording_id: "rec-1",
      live_session_id: "ls-1",
      ...ready,
    };
    this.ready = frame;
    this.open = true;
    this.options.onReady?.(frame, false);
    this.handshake.resolve(frame);
  }

  /** The handshake fails with `error`. */
  refuse(error: unknown): void {
    this.handshake.reject(error);
  }

  /** A frame from the server after the handshake, handled by the socket's own rules. */
  serverSends(frame: ServerFrame): void {
    const options = this.options;
    switch (frame.type) {
      case "done":
        if (doneConfirmsCompletion(frame as DoneFrame)) options.onDone?.(frame as DoneFrame);
        else options.onError?.(unconfirmedDoneMessage(frame as DoneFrame));
        return;
      case "error":
        options.onError?.(errorFrameMessage(frame));
        return;
      case "superseded":
        options.onSuperseded?.(frame as ServerFrame & { type: "superseded" });
        return;
      case "recording_state":
        options.onRecordingState?.(frame as ServerFrame & { type: "recording_state" });
        return;
      case "provider_reconnecting":
      case "provider_reconnected":
        options.onProviderReconnecting?.(frame.type === "provider_reconnecting");
        return;
      default:
        options.onRoomEvent?.(frame);
    }
  }

  /** The socket is lost without the client closing it. */
  drop(info: CloseInfo = { code: 1006, wasClean: false }): void {
    this.open = false;
    this.announceOwner(false);
    this.options.onDisconnected?.(info);
  }

  /** One reconnect attempt: the recorder's check first, then a new ready frame. */
  async reconnect(ready: Partial<OwnerReadyFrame> = {}): Promise<void> {
    const done = (await this.options.beforeReconnect?.()) ?? null;
    if (done) {
      this.options.onDone?.(done);
      return;
    }
    const frame: OwnerReadyFrame = { ...this.ready, type: "ready", ...ready };
    this.ready = frame;
    this.open = true;
    this.options.onReady?.(frame, true);
    this.announceOwner(true);
    for (const after of this.options.framesAfterReconnect?.(frame) ?? []) this.send(after);
  }

  private announceOwner(connected: boolean): void {
    this.options.onRoomEvent?.({
      type: "owner_connection",
      recording_id: this.recordingId,
      live_owner_connected: connected,
    });
  }

  send(data: ArrayBuffer | ArrayBufferView | ClientFrame): boolean {
    if (!this.open) return false;
    if (data instanceof ArrayBuffer || ArrayBuffer.isView(data)) {
      this.sent.push("audio");
      this.audioBytes.push(data.byteLength);
    } else this.sent.push(data);
    return true;
  }
  isOpen(): boolean {
    return this.open;
  }
  clearPartials(): void {
    this.transcript = { finals: this.transcript.finals, partials: [] };
  }
  stopKeepAlive(): void {
    this.keepAlive = false;
  }
  close(): void {
    this.open = false;
    this.closed = true;
  }

  /** The JSON frames sent, by type. */
  frameTypes(): string[] {
    return this.sent.map((frame) => (frame === "audio" ? "audio" : frame.type));
  }
}

/** The fake ports and what they saw. */
export type FakeWorld = {
  ports: RecorderPorts;
  audio(): FakeAudioSession;
  connection(): FakeConnection;
  /** How many sockets the recorder opened. */
  connectionCount(): number;
  /** Capture-session reports: recording id and body. */
  reports: Array<{ id: string; body: Record<string, unknown> }>;
  traces: Array<{ id: string; batch: CaptureTraceBatch }>;
  /** Start failures told to the backend: recording id and code. */
  clientErrors: Array<{ id: string; code: number }>;
  /** What the backend answers a start failure with; an empty answer by default. */
  clientErrorReply: () => Promise<unknown>;
  /** What `openAudio` does; opens a fake session by default. */
  openAudio: (options: OpenAudioSessionOptions) => Promise<FakeAudioSession>;
  token: string | null;
  recordingStatus: RecordingStatusReply;
  stoppedPlayback: number;
};

/** Ports whose audio, socket and backend are fakes. */
export function fakeWorld(): FakeWorld {
  const audios: FakeAudioSession[] = [];
  const connections: FakeConnection[] = [];
  const client: ClientDescription = { type: "web", platform: "test", frontend_version: "1.0.9" };
  const world: FakeWorld = {
    audio: () => audios[audios.length - 1]!,
    connection: () => connections[connections.length - 1]!,
    connectionCount: () => connections.length,
    reports: [],
    traces: [],
    clientErrors: [],
    clientErrorReply: async () => ({}),
    openAudio: async (options) => new FakeAudioSession(options),
    token: "token-1",
    recordingStatus: { status: "uploading" },
    stoppedPlayback: 0,
    ports: {
      openAudio: async (options) => {
        const audio = await world.openAudio(options);
        audios.push(audio);
        return audio;
      },
      captureErrorCode: (error) => {
        const code = (error as { captureCode?: unknown } | null)?.captureCode;
        return typeof code === "number" ? code : null;
      },
      openConnection: (options) => {
        const connection = new FakeConnection(options);
        connections.push(connection);
        return connection;
      },
      getToken: async () => world.token,
      backend: {
        fetchRecordingStatus: async () => world.recordingStatus,
        reportCaptureSession: (id, body) => world.reports.push({ id, body }),
        sendCaptureTrace: async (id, batch) => {
          world.traces.push({ id, batch });
        },
        describeClient: async () => client,
        reportClientError: (id, code) => {
          world.clientErrors.push({ id, code });
          return world.clientErrorReply();
        },
      },
      diagnostics: () => false,
      stopPlayback: () => {
        world.stoppedPlayback += 1;
      },
      appVersion: "1.0.9",
      now: () => Date.now(),
    },
  };
  return world;
}

/** An error the fake ports classify as capture error `code`. */
export function captureFailure(code: number, message = `capture ${code}`): Error {
  return Object.assign(new Error(message), { captureCode: code });
}
