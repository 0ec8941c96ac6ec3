// The recording session: one live meeting of this tab from start to end. It opens the audio,
// connects the owner socket, streams, pauses, resumes and stops, and turns what the socket and
// the audio report into the state the meeting page shows.
import {
  captureSessionBody,
  type CaptureSessionEvent,
  type ClientDescription,
} from "@/api/recordingSession";
import { recordingErrors } from "@/api/recordingErrors";
import type { ClientFrame, DoneFrame, OwnerReadyFrame, RecordingStateFrame } from "@/api/speech";
import { buildSettings } from "@/lib/config";
import { doneErrorCode, doneFrameFromRecording, idText } from "../stream/frameRules";
import type { CloseInfo } from "../stream/ownerSocket";
import { CaptureTrace } from "./captureTrace";
import { ElapsedClock } from "./elapsedClock";
import { recordingError } from "../stream/codedError";
import {
  chooseClientId,
  forgetLiveSession,
  randomId,
  rememberLiveSession,
} from "./liveSessionStorage";
import type { AudioSession, OwnerConnection, RecorderPorts } from "./ports";
import {
  recorderDefaults,
  type ReconfigureSettings,
  type RecorderOptions,
  type RecorderOutput,
  type RecorderState,
  type StartOptions,
} from "./recorderTypes";
import { sessionMessages } from "./texts";
import { traceSteps } from "./traceSteps";

const LEVEL_COUNT = 48;
const ELAPSED_REFRESH_MS = 1000;

function silentLevels(): number[] {
  return new Array<number>(LEVEL_COUNT).fill(0);
}

function initialOutput(): RecorderOutput {
  return {
    state: "idle",
    recordingId: null,
    segments: [],
    partialSegments: [],
    elapsedSeconds: 0,
    audioLevels: silentLevels(),
    error: null,
    providerReconnecting: false,
    microphoneRecovering: false,
  };
}

/**
 * The session's state, with what belongs to a state alone: a start's cancel signal, a running
 * resume. The page reads its kind as `state`.
 */
type Session =
  | { kind: "idle" }
  | { kind: "connecting"; start: AbortController }
  | { kind: "recording" }
  | { kind: "paused"; resuming: boolean }
  | { kind: "finalizing" }
  | { kind: "done" };

const IDLE: Session = { kind: "idle" };
const RECORDING: Session = { kind: "recording" };
const PAUSED: Session = { kind: "paused", resuming: false };
const FINALIZING: Session = { kind: "finalizing" };
const DONE: Session = { kind: "done" };

/** A start that a stop (or a newer start) called off; it ends quietly. */
class StartCancelled extends Error {}

/** Thrown by `beforeConnect`; rethrown to the page as it was. */
class PageStepFailed extends Error {
  constructor(readonly original: unknown) {
    super("beforeConnect failed");
  }
}

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === "string" ? error : "";
}

function visibility(): string {
  return typeof document === "undefined" ? "unknown" : document.visibilityState;
}

function online(): boolean {
  return typeof navigator === "undefined" ? true : navigator.onLine !== false;
}

export class Recorder {
  private output: RecorderOutput = initialOutput();
  private readonly listeners = new Set<() => void>();
  private options: RecorderOptions;
  private readonly clock: ElapsedClock;

  private session: Session = IDLE;
  /** The server asked for the capture probes of a resume (a fact of the connection). */
  private resumeTrace = false;

  private audio: AudioSession | null = null;
  private connection: OwnerConnection | null = null;
  private trace: CaptureTrace | null = null;
  private recordingId: string | null = null;
  private liveSessionId: string | null = null;
  private resumeRecordingId: string | null = null;
  private clientId = "";
  private attemptId = "";
  private reportResumed = false;
  private client: Promise<ClientDescription> | null = null;
  private usedInitialStream: MediaStream | null = null;
  private sourceGeneration: string | null = null;
  private elapsedTimer: ReturnType<typeof setInterval> | null = null;

  constructor(
    options: RecorderOptions,
    private readonly ports: RecorderPorts,
  ) {
    this.options = options;
    this.clock = new ElapsedClock(ports.now);
    this.output = {
      ...this.output,
      elapsedSeconds: Math.floor(options.initialElapsedSeconds ?? 0),
    };
  }

  // ---------------------------------------------------------------------------------------------
  // For the page

  /** The page's latest options (callbacks change with every render). */
  setOptions(options: RecorderOptions): void {
    this.options = options;
  }

  get snapshot(): RecorderOutput {
    return this.output;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Starts (or resumes, or takes over) the live session. */
  async start(startOptions: StartOptions = {}): Promise<void> {
    if (this.session.kind === "connecting" || this.recordingId !== null) return;
    const options = this.options;
    const controller = new AbortController();
    this.resumeRecordingId = options.resumeRecordingId ?? null;
    this.trace = new CaptureTrace({
      recordingId: () => this.recordingId ?? this.resumeRecordingId,
      send: (id, batch) => this.ports.backend.sendCaptureTrace(id, batch),
    });
    this.logStep(startOptions.resumed ? traceSteps.resumeRequested : traceSteps.startRequested);
    this.resumeTrace = false;
    this.sourceGeneration = null;
    this.attemptId = randomId();
    this.reportResumed = startOptions.resumed === true;
    this.clock.stop();
    this.clock.set(options.initialElapsedSeconds ?? recorderDefaults.initialElapsedSeconds);
    this.update({ ...initialOutput(), elapsedSeconds: this.clock.seconds() });
    this.enter({ kind: "connecting", start: controller });
    this.clientId = chooseClientId(this.resumeRecordingId, startOptions.takeover === true);
    this.client = this.ports.backend.describeClient().catch(() => ({
      type: "web" as const,
      platform: "",
      frontend_version: buildSettings.clientVersion,
    }));

    const checkCancelled = () => {
      if (controller.signal.aborted) throw new StartCancelled();
    };
    try {
      // The creation form's stream serves one start only; later starts open their own.
      const offered = options.initialAudioStream ?? null;
      const initialStream = offered === this.usedInitialStream ? null : offered;
      this.usedInitialStream = offered;
      const audio = await this.ports.openAudio({
        mode: options.audioSourceMode ?? recorderDefaults.audioSourceMode,
        inputDeviceId: options.audioInputDeviceId,
        initialStream,
        signal: controller.signal,
        chunkIntervalMs: options.chunkIntervalMs ?? recorderDefaults.chunkIntervalMs,
        hooks: this.audioHooks(),
      });
      if (controller.signal.aborted) {
        audio.teardown();
        throw new StartCancelled();
      }
      this.audio = audio;
      this.logStep(traceSteps.microphoneConnected);

      if (startOptions.beforeConnect) {
        try {
          await startOptions.beforeConnect(controller.signal);
        } catch (error) {
          throw new PageStepFailed(error);
        }
      }
      checkCancelled();

      const token = await this.ports.getToken();
      checkCancelled();
      if (!token) throw new Error(sessionMessages.notAuthenticated);
      this.logStep(traceSteps.tokenObtained);

      const connection = this.openConnection(startOptions);
      this.connection = connection;
      const ready = await connection.connect(token);
      checkCancelled();
      this.afterFirstReady(ready);
    } catch (error) {
      if (error instanceof StartCancelled || controller.signal.aborted) return;
      if (error instanceof PageStepFailed) {
        this.teardown();
        this.enter(IDLE);
        throw error.original;
      }
      this.failStart(error);
    }
  }

  /** Pauses the meeting: audio is dropped, the clock freezes. */
  pause(): void {
    if (this.output.state === "recording") this.pauseNow();
  }

  /** Resumes a paused meeting; on failure it stays paused with the error set. */
  async resume(): Promise<void> {
    if (this.session.kind !== "paused" || this.session.resuming) return;
    const audio = this.audio;
    const connection = this.connection;
    if (!audio || !connection) return;
    const resuming: Session = { kind: "paused", resuming: true };
    this.enter(resuming);
    try {
      if (this.resumeTrace) this.sendProbe(audio.probeSources());
      await audio.prepareResume();
      if (this.audio !== audio || this.session !== resuming) return;
      connection.clearPartials();
      this.enter(RECORDING);
      this.clock.start();
      this.startElapsedTimer();
      this.send({ type: "resume" });
      audio.diagnose("resume");
      audio.startMeter();
      this.logStep(traceSteps.resumed);
      this.update({ error: null, partialSegments: [] });
      if (this.resumeTrace) void audio.measurePeaks().then((line) => this.sendProbe(line));
    } catch (error) {
      this.logStep(traceSteps.resumeFailed, error);
      const code = this.ports.captureErrorCode(error) ?? recordingErrors.audioUnreadable;
      this.update({ error: recordingError(code) });
    } finally {
      if (this.session === resuming) this.enter(PAUSED);
    }
  }

  /** Ends the meeting: before the server's ready frame nothing is sent; after it, "stop". */
  stop(): void {
    this.logStep(traceSteps.stopRequested);
    this.update({ error: null });
    this.providerChanged(false);
    const session = this.session;
    if (session.kind === "connecting" && this.recordingId === null) {
      session.start.abort();
      this.connection?.close();
      this.connection = null;
      this.teardown();
      this.enter(DONE);
      return;
    }
    const connection = this.connection;
    if (!connection || !isLive(session.kind) || session.kind === "finalizing") return;
    this.enter(FINALIZING);
    connection.stopKeepAlive();
    this.freezeClock();
    this.audio?.diagnose("stop");
    if (connection.isOpen()) {
      this.audio?.flush();
      this.send({ type: "stop" });
    }
    this.teardown();
  }

  /** Changes the microphone (or the source, with another mode); answers the new label. */
  async changeMicrophone(
    deviceId: string | undefined,
    label: string,
    mode: NonNullable<RecorderOptions["audioSourceMode"]>,
  ): Promise<string> {
    if (!this.audio) throw new Error("No audio capture is running.");
    return this.audio.changeMicrophone(deviceId, label, mode);
  }

  /** Sends changed translation or recognition settings to the server. */
  reconfigure(settings: ReconfigureSettings): void {
    const connection = this.connection;
    if (this.recordingId === null || !connection?.isOpen()) return;
    connection.clearPartials();
    this.update({ error: null, partialSegments: [] });
    this.audio?.flush();
    this.send(reconfigureFrame(settings));
  }

  /** Sends a room command frame as it is; says whether it went out. */
  sendRoomCommand(frame: ClientFrame): boolean {
    if (this.recordingId === null || !this.connection) return false;
    return this.connection.send(frame);
  }

  clearError(): void {
    this.update({ error: null });
  }

  /** The page goes away: nothing more is sent and the close is not taken for a network loss. */
  leavePage(): void {
    if (this.session.kind === "connecting") this.session.start.abort();
    this.connection?.close();
    this.connection = null;
    this.teardown();
    this.enter(IDLE);
  }

  /** The page became visible again: the shown time catches up at once. */
  refreshElapsed(): void {
    this.update({ elapsedSeconds: this.clock.seconds() });
  }

  // ---------------------------------------------------------------------------------------------
  // Start

  private openConnection(startOptions: StartOptions): OwnerConnection {
    const options = this.options;
    const context =
      startOptions.sttContext !== undefined ? startOptions.sttContext : options.sttContext;
    // A socket the session let go of (ended, left, replaced) reports nothing more to it.
    let opened: OwnerConnection | null = null;
    const current =
      <A extends unknown[]>(handle: (...args: A) => void) =>
      (...args: A) => {
        if (opened !== null && opened === this.connection) handle(...args);
      };
    opened = this.ports.openConnection({
      projectId: options.projectId,
      resumeRecordingId: this.resumeRecordingId,
      query: {
        name: options.recordingName ?? recorderDefaults.recordingName,
        diagnostics: this.ports.diagnostics(),
        clientId: this.clientId,
        speechLanguages: options.speechLanguages ?? [],
        translationMode: options.translationMode ?? recorderDefaults.translationMode,
        translationLanguage: options.translationLanguage ?? null,
        translationLanguageA: options.translationLanguageA ?? null,
        translationLanguageB: options.translationLanguageB ?? null,
        deepTranslation: options.deepTranslation ?? null,
        sttContext: context ?? null,
        sonioxMaxEndpointDelayMs: options.sonioxMaxEndpointDelayMs ?? null,
        sonioxEndpointSensitivity: options.sonioxEndpointSensitivity ?? null,
        sonioxEndpointLatencyAdjustmentLevel: options.sonioxEndpointLatencyAdjustmentLevel ?? null,
        appType: "web",
        appVersion: this.ports.appVersion,
        takeover: startOptions.takeover === true,
      },
      getToken: () => this.ports.getToken(),
      beforeReconnect: () => this.beforeReconnect(),
      framesAfterReconnect: (ready) => this.framesAfterReconnect(ready),
      audioHealth: () => ({
        ...(this.audio?.health() ?? { contextState: "none", trackState: "none", muted: false }),
        paused: this.session.kind !== "recording",
      }),
      recoverMicrophone: (reason) => {
        if (this.session.kind === "recording") this.audio?.recoverMicrophone(reason);
      },
      onReady: current((ready, reconnected) => this.onReady(ready, reconnected)),
      onTranscript: current((transcript) =>
        this.update({ segments: transcript.finals, partialSegments: transcript.partials }),
      ),
      onRecordingState: current((frame) => this.onRecordingState(frame)),
      onProviderReconnecting: current((reconnecting) => this.providerChanged(reconnecting)),
      onDone: current((frame) => this.onDone(frame)),
      onError: current((message) => this.onServerError(message)),
      onSuperseded: current(() => this.onSuperseded()),
      onRoomEvent: current((frame) => this.options.onRoomEvent?.(frame)),
      onDisconnected: current((info) => this.onDisconnected(info)),
      onConnectionLost: current((error) => this.onConnectionLost(error)),
      onTrace: (step) => this.logStep(step),
    });
    return opened;
  }

  private afterFirstReady(ready: OwnerReadyFrame): void {
    const audio = this.audio;
    if (!audio) return;
    this.report({ event: "connected", liveSessionId: this.liveSessionId });
    this.options.onRoomEvent?.({
      type: "owner_connection",
      recording_id: this.recordingId,
      live_owner_connected: true,
    });
    audio.diagnose("socket_connected");
    audio.startStream();
    this.logStep(traceSteps.streamingStarted);
    this.clock.start();
    this.startElapsedTimer();
    audio.startMeter();
    this.enter(RECORDING);
    this.update({ elapsedSeconds: this.clock.seconds() });
    // Audio held for a provider that was away during the handshake waits for its return.
    if (this.output.providerReconnecting) audio.providerReconnecting(true);
    if (ready.paused === true) this.pauseNow();
    if (this.resumeTrace && this.session.kind === "recording") {
      this.sendProbe(audio.probeSources());
      void audio.measurePeaks().then((line) => this.sendProbe(line));
    }
  }

  private failStart(error: unknown): void {
    this.logStep(traceSteps.startFailed, error);
    const code = this.ports.captureErrorCode(error);
    const message = messageOf(error);
    const shown =
      code !== null
        ? recordingError(code)
        : message !== ""
          ? message
          : sessionMessages.couldNotStartRecording;
    this.report({ event: "start_failed", liveSessionId: this.liveSessionId, errorCode: code });
    const recordingId = this.recordingId ?? this.resumeRecordingId;
    this.teardown();
    this.connection?.close();
    this.connection = null;
    this.recordingId = null;
    this.liveSessionId = null;
    this.enter(IDLE);
    this.update({ error: shown, recordingId: null });
    if (code !== null) void this.reportStartFailure(code, recordingId);
  }

  /**
   * A start failed with a capture code: the backend is told, so the meeting is failed rather than
   * left waiting for audio, and the page marks its copy failed. Settles when the backend answered.
   */
  private reportStartFailure(code: number, recordingId: string | null): Promise<void> {
    this.options.onStartError?.(code);
    if (recordingId === null) return Promise.resolve();
    return this.ports.backend.reportClientError(recordingId, code).then(
      () => undefined,
      (error: unknown) => this.logStep(traceSteps.clientErrorFailed, error),
    );
  }

  // ---------------------------------------------------------------------------------------------
  // What the socket reports

  private onReady(ready: OwnerReadyFrame, reconnected: boolean): void {
    this.recordingId = idText(ready.recording_id) ?? this.recordingId;
    const liveSessionId = ready.live_session_id;
    if (typeof liveSessionId === "string") this.liveSessionId = liveSessionId;
    this.resumeTrace = ready.resume_trace === true;
    if (this.recordingId !== null) {
      rememberLiveSession(this.recordingId, this.liveSessionId, this.clientId);
    }
    const duration = ready.duration;
    if (typeof duration === "number" && Number.isFinite(duration) && duration >= 0) {
      this.clock.set(duration);
    }
    this.update({ recordingId: this.recordingId, elapsedSeconds: this.clock.seconds() });
    if (!reconnected) return;
    this.attemptId = randomId();
    this.reportResumed = true;
    this.audio?.socketChanged();
    this.audio?.diagnose("socket_connected");
    this.report({ event: "reconnected", liveSessionId: this.liveSessionId });
    if (this.session.kind === "recording") {
      this.clock.start();
      this.startElapsedTimer();
    }
  }

  private framesAfterReconnect(ready: OwnerReadyFrame): ClientFrame[] {
    const frames: ClientFrame[] = [];
    if (this.sourceGeneration !== null) {
      frames.push({ type: "audio_source_changed", generation: this.sourceGeneration });
    }
    if (this.session.kind === "finalizing") frames.push({ type: "stop" });
    else if (this.session.kind === "paused") frames.push({ type: "pause" });
    else if (ready.paused === true) frames.push({ type: "resume" });
    return frames;
  }

  private async beforeReconnect(): Promise<DoneFrame | null> {
    const recordingId = this.recordingId;
    if (recordingId === null) return null;
    try {
      const recording = await this.ports.backend.fetchRecordingStatus(recordingId);
      return doneFrameFromRecording(recordingId, recording);
    } catch (error) {
      this.logStep(traceSteps.statusUnavailable, error);
      return null;
    }
  }

  private onRecordingState(frame: RecordingStateFrame): void {
    const duration = frame.duration;
    const running = frame.state === "recording";
    if (!running) this.clock.stop();
    if (typeof duration === "number" && Number.isFinite(duration) && duration >= 0) {
      this.clock.set(duration);
    }
    if (running) this.clock.start();
    this.refreshElapsed();
  }

  private onDone(frame: DoneFrame): void {
    const recordingId = this.recordingId ?? idText(frame.recording_id);
    this.logStep(traceSteps.done);
    this.connection?.close();
    this.connection = null;
    if (recordingId !== null) forgetLiveSession(recordingId);
    this.recordingId = null;
    this.liveSessionId = null;
    const code = doneErrorCode(frame);
    this.teardown();
    this.ports.stopPlayback?.();
    this.enter(DONE);
    this.update({
      recordingId: null,
      partialSegments: [],
      providerReconnecting: false,
      error: code !== null ? recordingError(code) : this.output.error,
    });
    const reason =
      typeof frame.auto_finalized_reason === "string" ? frame.auto_finalized_reason : null;
    if (recordingId !== null) this.options.onDone?.(recordingId, reason);
  }

  private onServerError(message: string): void {
    this.update({ error: message });
    this.providerChanged(false);
    if (this.session.kind === "finalizing") this.options.onStopError?.(message);
  }

  private onSuperseded(): void {
    const recordingId = this.recordingId ?? this.resumeRecordingId;
    this.logStep(traceSteps.superseded);
    this.connection?.close();
    this.connection = null;
    this.recordingId = null;
    this.liveSessionId = null;
    this.teardown();
    if (recordingId !== null) forgetLiveSession(recordingId);
    this.enter(IDLE);
    this.update({ recordingId: null, partialSegments: [] });
    this.options.onSuperseded?.(recordingId);
  }

  private onDisconnected(info: CloseInfo): void {
    this.freezeClock();
    this.audio?.diagnose("socket_close", { closeCode: info.code, closeWasClean: info.wasClean });
    this.providerChanged(false);
    this.update({ partialSegments: [] });
    this.report({
      event: "disconnected",
      liveSessionId: this.liveSessionId,
      disconnect: {
        close_code: info.code,
        was_clean: info.wasClean,
        visibility: visibility(),
        online: online(),
        buffered_bytes: 0,
      },
    });
  }

  private onConnectionLost(error: string): void {
    this.connection?.close();
    this.connection = null;
    this.teardown();
    this.enter(DONE);
    this.update({ error, providerReconnecting: false, partialSegments: [] });
  }

  // ---------------------------------------------------------------------------------------------
  // What the audio reports

  private audioHooks() {
    return {
      paused: () => this.session.kind !== "recording",
      stopping: () => !isLive(this.session.kind) || this.session.kind === "finalizing",
      socketOpen: () => this.connection?.isOpen() === true,
      providerReconnecting: () => this.output.providerReconnecting,
      recorderState: () => this.output.state,
      liveSessionId: () => this.liveSessionId,
      recordingId: () => this.recordingId,
      send: (data: ArrayBuffer) => this.connection?.send(data) === true,
      onNoAudio: () => this.onNoAudio(),
      onLevels: (levels: number[]) => this.update({ audioLevels: levels }),
      onMicrophoneRecovering: (recovering: boolean) =>
        this.update({ microphoneRecovering: recovering }),
      onSourceChanged: (generation: string) => {
        this.sourceGeneration = generation;
        this.send({ type: "audio_source_changed", generation });
      },
      onAudioChanged: () => this.report({ event: "audio_changed" }),
      pauseSession: () => this.pauseNow(),
      clearError: () => this.clearError(),
      logStep: (step: string, error?: unknown) => this.logStep(step, error),
    };
  }

  private onNoAudio(): void {
    if (this.session.kind !== "recording") return;
    this.logStep(traceSteps.noAudio);
    // The meeting is over for this tab: the socket reports nothing more, and a drop of it must
    // not reconnect.
    const connection = this.connection;
    this.connection = null;
    connection?.stopKeepAlive();
    this.report({ event: "audio_never_started", liveSessionId: this.liveSessionId });
    const reported = this.reportStartFailure(
      recordingErrors.audioUnreadable,
      this.recordingId ?? this.resumeRecordingId,
    );
    this.teardown();
    this.enter(DONE);
    this.update({ error: recordingError(recordingErrors.audioUnreadable) });
    // "stop" waits for the backend to take the failure: a stop first would file the meeting as
    // done before the failure arrives. Without the backend, the stop still ends the meeting.
    void reported.then(() => {
      connection?.send({ type: "stop" });
      connection?.close();
    });
  }

  // ---------------------------------------------------------------------------------------------
  // Helpers

  private pauseNow(): void {
    this.enter(PAUSED);
    this.audio?.cancelStartWatchdog();
    this.connection?.clearPartials();
    this.freezeClock();
    if (this.recordingId !== null && this.connection?.isOpen()) this.send({ type: "pause" });
    this.audio?.diagnose("pause");
    this.audio?.stopMeter();
    this.logStep(traceSteps.paused);
    this.update({ partialSegments: [] });
  }

  private enter(session: Session): void {
    this.session = session;
    this.update({ state: session.kind });
  }

  /** The provider flag changed: the page shows it, the audio holds or releases what it keeps. */
  private providerChanged(reconnecting: boolean): void {
    if (this.output.providerReconnecting === reconnecting) return;
    this.update({ providerReconnecting: reconnecting });
    this.audio?.providerReconnecting(reconnecting);
  }

  private send(frame: ClientFrame): void {
    this.connection?.send(frame);
  }

  private sendProbe(message: string): void {
    this.send({ type: "capture_probe", message });
  }

  private freezeClock(): void {
    this.clock.stop();
    this.stopElapsedTimer();
    this.refreshElapsed();
  }

  private startElapsedTimer(): void {
    this.stopElapsedTimer();
    this.elapsedTimer = setInterval(() => this.refreshElapsed(), ELAPSED_REFRESH_MS);
  }

  private stopElapsedTimer(): void {
    if (this.elapsedTimer !== null) clearInterval(this.elapsedTimer);
    this.elapsedTimer = null;
  }

  /** Stops the audio, the meter and the clock's timer; the socket is left to the caller. */
  private teardown(): void {
    this.audio?.teardown();
    this.audio = null;
    this.clock.stop();
    this.stopElapsedTimer();
    this.update({
      audioLevels: silentLevels(),
      microphoneRecovering: false,
      elapsedSeconds: this.clock.seconds(),
    });
  }

  /** Sends a capture-session report once the client description is gathered. */
  private report(event: CaptureSessionEvent): void {
    const recordingId = this.recordingId ?? this.resumeRecordingId;
    const client = this.client;
    if (recordingId === null || client === null) return;
    const context = {
      attemptId: this.attemptId,
      resumed: this.reportResumed,
      audio: this.audio?.describe() ?? null,
    };
    void client.then((description) =>
      this.ports.backend.reportCaptureSession(
        recordingId,
        captureSessionBody({ ...context, client: description }, event),
      ),
    );
  }

  private logStep(step: string, error?: unknown): void {
    this.trace?.step(step, error);
  }

  private update(change: Partial<RecorderOutput>): void {
    const next = { ...this.output, ...change };
    const changed = (Object.keys(change) as Array<keyof RecorderOutput>).some(
      (key) => next[key] !== this.output[key],
    );
    if (!changed) return;
    this.output = next;
    for (const listener of this.listeners) listener();
  }
}

/** Whether a state belongs to a running meeting (the socket may carry it). */
function isLive(state: RecorderState): boolean {
  return (
    state === "connecting" || state === "recording" || state === "paused" || state === "finalizing"
  );
}

/** The "reconfigure" frame of changed settings. */
export function reconfigureFrame(settings: ReconfigureSettings): ClientFrame {
  const frame: ClientFrame & Record<string, unknown> = {
    type: "reconfigure",
    translation_mode: settings.translationMode ?? "one_way",
    translation_language: settings.translationLanguage ?? null,
    translation_language_a: settings.translationLanguageA ?? null,
    translation_language_b: settings.translationLanguageB ?? null,
    speech_languages: settings.speechLanguages ?? [],
  };
  const optional: Array<[keyof ReconfigureSettings, string]> = [
    ["deepTranslation", "deep_translation"],
    ["sttContext", "stt_context"],
    ["sonioxMaxEndpointDelayMs", "soniox_max_endpoint_delay_ms"],
    ["sonioxEndpointSensitivity", "soniox_endpoint_sensitivity"],
    ["sonioxEndpointLatencyAdjustmentLevel", "soniox_endpoint_latency_adjustment_level"],
  ];
  for (const [key, wire] of optional) {
    if (key in settings) frame[wire] = settings[key] ?? null;
  }
  return frame;
}
