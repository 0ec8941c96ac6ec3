// The recording session: one live meeting of this tab from start to end. It opens the audio,
// connects the owner socket, streams, pauses, resumes and stops, and turns what the socket and
// the audio report into the state the meeting page shows.
import {
  captureSessionBody,
  type CaptureSessionEvent,
  type ClientDescription,
} from "@/api/recordingSession";
import type { ClientFrame, DoneFrame, OwnerReadyFrame, RecordingStateFrame } from "@/api/speech";
import { buildSettings } from "@/lib/config";
import { doneErrorCode, doneFrameFromRecording, idText } from "../stream/frameRules";
import type { CloseInfo } from "../stream/ownerSocket";
import { CaptureTrace } from "./captureTrace";
import { ElapsedClock } from "./elapsedClock";
import { recordingError } from "./errorCodes";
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

  private starting = false;
  private startController: AbortController | null = null;
  private resuming = false;
  private stopRequested = false;
  private paused = false;
  private leaving = false;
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
    if (this.starting || this.recordingId !== null) return;
    const options = this.options;
    const controller = new AbortController();
    this.starting = true;
    this.startController = controller;
    this.leaving = false;
    this.resumeRecordingId = options.resumeRecordingId ?? null;
    this.trace = new CaptureTrace({
      recordingId: () => this.recordingId ?? this.resumeRecordingId,
      send: (id, batch) => this.ports.backend.sendCaptureTrace(id, batch),
    });
    this.logStep(startOptions.resumed ? traceSteps.resumeRequested : traceSteps.startRequested);
    this.stopRequested = false;
    this.paused = false;
    this.resumeTrace = false;
    this.sourceGeneration = null;
    this.attemptId = randomId();
    this.reportResumed = startOptions.resumed === true;
    this.clock.stop();
    this.clock.set(options.initialElapsedSeconds ?? recorderDefaults.initialElapsedSeconds);
    this.update({
      ...initialOutput(),
      state: "connecting",
      elapsedSeconds: this.clock.seconds(),
    });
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
        this.update({ state: "idle" });
        throw error.original;
      }
      this.failStart(error);
    } finally {
      if (this.startController === controller) {
        this.starting = false;
        this.startController = null;
      }
    }
  }

  /** Pauses the meeting: audio is dropped, the clock freezes. */
  pause(): void {
    if (this.output.state === "recording") this.pauseNow();
  }

  /** Resumes a paused meeting; on failure it stays paused with the error set. */
  async resume(): Promise<void> {
    if (this.output.state !== "paused" || this.stopRequested || this.resuming) return;
    const audio = this.audio;
    const connection = this.connection;
    if (!audio || !connection) return;
    this.resuming = true;
    try {
      if (this.resumeTrace) this.sendProbe(audio.probeSources());
      await audio.prepareResume();
      if (this.audio !== audio || this.stopRequested || this.output.state !== "paused") return;
      connection.clearPartials();
      this.paused = false;
      this.clock.start();
      this.startElapsedTimer();
      this.send({ type: "resume" });
      audio.diagnose("resume");
      audio.startMeter();
      this.logStep(traceSteps.resumed);
      this.update({ state: "recording", error: null, partialSegments: [] });
      if (this.resumeTrace) void audio.measurePeaks().then((line) => this.sendProbe(line));
    } catch (error) {
      this.logStep(traceSteps.resumeFailed, error);
      const code = this.ports.captureErrorCode(error) ?? 532;
      this.update({ error: recordingError(code) });
    } finally {
      this.resuming = false;
    }
  }

  /** Ends the meeting: before the server's ready frame nothing is sent; after it, "stop". */
  stop(): void {
    this.stopRequested = true;
    this.logStep(traceSteps.stopRequested);
    this.update({ error: null, providerReconnecting: false });
    if (this.starting && this.recordingId === null) {
      this.startController?.abort();
      this.connection?.close();
      this.connection = null;
      this.paused = true;
      this.teardown();
      this.update({ state: "done" });
      return;
    }
    const connection = this.connection;
    const state = this.output.state;
    if (!connection || state === "done" || state === "idle" || state === "finalizing") return;
    this.update({ state: "finalizing" });
    this.paused = true;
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
    this.leaving = true;
    this.stopRequested = true;
    this.startController?.abort();
    this.connection?.close();
    this.connection = null;
    this.teardown();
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
    return this.ports.openConnection({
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
        paused: this.paused,
      }),
      recoverMicrophone: (reason) => {
        if (!this.paused && !this.stopRequested) this.audio?.recoverMicrophone(reason);
      },
      onReady: (ready, reconnected) => this.onReady(ready, reconnected),
      onTranscript: (transcript) =>
        this.update({ segments: transcript.finals, partialSegments: transcript.partials }),
      onRecordingState: (frame) => this.onRecordingState(frame),
      onProviderReconnecting: (reconnecting) => this.update({ providerReconnecting: reconnecting }),
      onDone: (frame) => this.onDone(frame),
      onError: (message) => this.onServerError(message),
      onSuperseded: () => this.onSuperseded(),
      onRoomEvent: (frame) => this.options.onRoomEvent?.(frame),
      onDisconnected: (info) => this.onDisconnected(info),
      onConnectionLost: (error) => this.onConnectionLost(error),
      onTrace: (step) => this.logStep(step),
    });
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
    this.update({ state: "recording", elapsedSeconds: this.clock.seconds() });
    if (ready.paused === true) this.pauseNow();
    if (this.resumeTrace && !this.paused) {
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
    this.teardown();
    this.connection?.close();
    this.connection = null;
    this.recordingId = null;
    this.liveSessionId = null;
    this.update({ state: "idle", error: shown, recordingId: null });
    if (code !== null) this.options.onStartError?.(code);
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
    if (!this.paused) {
      this.clock.start();
      this.startElapsedTimer();
    }
  }

  private framesAfterReconnect(ready: OwnerReadyFrame): ClientFrame[] {
    const frames: ClientFrame[] = [];
    if (this.sourceGeneration !== null) {
      frames.push({ type: "audio_source_changed", generation: this.sourceGeneration });
    }
    if (this.stopRequested) frames.push({ type: "stop" });
    else if (this.paused) frames.push({ type: "pause" });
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
    this.paused = true;
    if (recordingId !== null) forgetLiveSession(recordingId);
    this.recordingId = null;
    this.liveSessionId = null;
    const code = doneErrorCode(frame);
    this.teardown();
    this.ports.stopPlayback?.();
    this.update({
      state: "done",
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
    this.update({ error: message, providerReconnecting: false });
    if (this.stopRequested) this.options.onStopError?.(message);
  }

  private onSuperseded(): void {
    const recordingId = this.recordingId ?? this.resumeRecordingId;
    this.logStep(traceSteps.superseded);
    this.connection?.close();
    this.connection = null;
    this.paused = true;
    this.recordingId = null;
    this.liveSessionId = null;
    this.teardown();
    if (recordingId !== null) forgetLiveSession(recordingId);
    this.update({ state: "idle", recordingId: null, partialSegments: [] });
    this.options.onSuperseded?.(recordingId);
  }

  private onDisconnected(info: CloseInfo): void {
    if (this.leaving) return;
    this.freezeClock();
    this.audio?.diagnose("socket_close", { closeCode: info.code, closeWasClean: info.wasClean });
    this.update({ providerReconnecting: false, partialSegments: [] });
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
    this.paused = true;
    this.teardown();
    this.update({ state: "done", error, providerReconnecting: false, partialSegments: [] });
  }

  // ---------------------------------------------------------------------------------------------
  // What the audio reports

  private audioHooks() {
    return {
      paused: () => this.paused,
      stopping: () => this.stopRequested || this.output.state === "finalizing",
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
    if (this.output.state !== "recording") return;
    this.logStep(traceSteps.noAudio);
    this.paused = true;
    this.connection?.stopKeepAlive();
    this.report({ event: "audio_never_started", liveSessionId: this.liveSessionId });
    this.send({ type: "stop" });
    // The meeting is over for this tab; a later drop of the socket must not reconnect it.
    this.connection?.close();
    this.connection = null;
    this.teardown();
    this.update({ state: "done", error: recordingError(532) });
    this.options.onStartError?.(532);
  }

  // ---------------------------------------------------------------------------------------------
  // Helpers

  private pauseNow(): void {
    this.paused = true;
    this.audio?.cancelStartWatchdog();
    this.connection?.clearPartials();
    this.freezeClock();
    if (this.recordingId !== null && this.connection?.isOpen()) this.send({ type: "pause" });
    this.audio?.diagnose("pause");
    this.audio?.stopMeter();
    this.logStep(traceSteps.paused);
    this.update({ state: "paused", partialSegments: [] });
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
