// The recorder's audio in the page: the capture with its audio path, the audio-start watchdog,
// the health monitor, microphone and source changes, the level meter and the diagnostics, joined
// behind the one port the recorder uses.
import { AudioPath } from "../audio/audioPath";
import { describeAudio } from "../audio/audioDescription";
import { AudioHealthMonitor } from "../audio/audioHealthMonitor";
import { AudioStartWatchdog } from "../audio/audioStartWatchdog";
import { openAudioCapture, type AudioCapture } from "../audio/capture";
import { describeSourcesProbe, measurePeakLevels } from "../audio/captureProbes";
import { LevelMeter } from "../audio/levelMeter";
import { RecordingDiagnostics } from "../audio/recordingDiagnostics";
import { AudioSourceChanges } from "../audio/sourceChanges";
import type { AudioSession, AudioSessionHooks, OpenAudioSessionOptions } from "./ports";

const RECOVERY_FAILED = "Khôi phục micro thất bại";

/** Opens the capture of a session and builds its audio around it. */
export async function openRecorderAudio(options: OpenAudioSessionOptions): Promise<AudioSession> {
  const capture = await openAudioCapture({
    mode: options.mode,
    inputDeviceId: options.inputDeviceId,
    initialStream: options.initialStream,
    signal: options.signal,
    onStep: (step) => options.hooks.logStep(step),
  });
  return new PageAudioSession(capture, options);
}

class PageAudioSession implements AudioSession {
  private capture: AudioCapture;
  private readonly path: AudioPath;
  private readonly watchdog: AudioStartWatchdog;
  private readonly monitor: AudioHealthMonitor;
  private readonly changes: AudioSourceChanges;
  private readonly meter: LevelMeter;
  private readonly diagnostics: RecordingDiagnostics;
  private meterRunning = false;
  private closed = false;
  private lastSendAt: number | null = null;
  private readonly hooks: AudioSessionHooks;

  constructor(capture: AudioCapture, options: OpenAudioSessionOptions) {
    const hooks = options.hooks;
    this.hooks = hooks;
    this.capture = capture;
    this.watchdog = new AudioStartWatchdog({ onExpired: () => hooks.onNoAudio() });
    this.diagnostics = new RecordingDiagnostics({
      capture: () => this.capture,
      liveSessionId: () => hooks.liveSessionId(),
      snapshot: () => {
        const stats = this.path.socketStats;
        const idle =
          this.lastSendAt === null ? null : Math.round(performance.now() - this.lastSendAt);
        return {
          recorderState: hooks.recorderState(),
          chunkCount: stats.frames,
          chunkBytes: stats.bytes,
          sentBytes: stats.bytes,
          chunkIdleMs: idle,
          sendIdleMs: idle,
          socketState: hooks.socketOpen() ? "open" : "closed",
          bufferedBytes: null,
        };
      },
    });
    this.path = new AudioPath({
      capture,
      chunkIntervalMs: options.chunkIntervalMs,
      gate: {
        paused: () => hooks.paused(),
        socketOpen: () => hooks.socketOpen(),
        providerReconnecting: () => hooks.providerReconnecting(),
        microphoneUnavailable: () => this.capture.replacing || this.capture.microphoneStopped,
      },
      send: (data) => {
        if (!hooks.send(data)) return;
        this.lastSendAt = performance.now();
        this.watchdog.frameSent();
      },
      onAudioBlock: (block) => this.diagnostics.onAudioBlock(block),
      stallIds: () => ({ recordingId: hooks.recordingId(), sessionId: hooks.liveSessionId() }),
    });
    this.changes = new AudioSourceChanges({
      path: this.path,
      host: {
        capture: () => (this.closed ? null : this.capture),
        adoptCapture: (next) => {
          this.capture = next;
          if (this.meterRunning) this.meter.start(next.analyser);
        },
        stopped: () => this.closed || hooks.stopping(),
        sourceChanged: (generation) => hooks.onSourceChanged(generation),
        reportAudio: () => hooks.onAudioChanged(),
        pauseSession: () => hooks.pauseSession(),
        cancelAudioStartWatchdog: () => this.watchdog.cancel(),
        setMicrophoneRecovering: (recovering) => hooks.onMicrophoneRecovering(recovering),
        clearError: () => hooks.clearError(),
        restartDiagnostics: () => this.diagnostics.restart(),
        logStep: (step, error) => hooks.logStep(step, error),
      },
    });
    this.monitor = new AudioHealthMonitor({
      read: () => {
        const track = this.capture.inputTrack;
        return {
          trackState: track?.readyState ?? null,
          muted: track?.muted === true,
          contextState: this.capture.audioContext.state,
          framesProcessed: this.path.framesProcessed,
        };
      },
      skip: () =>
        hooks.paused() || hooks.stopping() || this.changes.changing || !hooks.socketOpen(),
      recover: (_problem, forceNewTrack) => this.recover(forceNewTrack),
    });
    this.meter = new LevelMeter((levels) => hooks.onLevels(levels));
  }

  startStream(): void {
    this.path.start();
    this.watchdog.arm();
    this.monitor.start();
    this.diagnostics.start();
  }

  startMeter(): void {
    this.meterRunning = true;
    this.meter.start(this.capture.analyser);
  }

  stopMeter(): void {
    this.meterRunning = false;
    this.meter.stop();
  }

  cancelStartWatchdog(): void {
    this.watchdog.cancel();
  }

  providerReconnecting(reconnecting: boolean): void {
    if (reconnecting) {
      this.watchdog.hold();
      return;
    }
    this.watchdog.release();
    if (this.hooks.socketOpen()) this.path.flush();
  }

  flush(): void {
    this.path.flush();
  }

  socketChanged(): void {
    this.path.socketChanged();
  }

  diagnose(
    event: Parameters<AudioSession["diagnose"]>[0],
    close?: Parameters<AudioSession["diagnose"]>[1],
  ): void {
    this.diagnostics.log(event, close);
  }

  prepareResume(): Promise<void> {
    return this.capture.prepareResume(() => this.changes.recoverMicrophone(true));
  }

  changeMicrophone(
    deviceId: string | undefined,
    label: string,
    mode: Parameters<AudioSession["changeMicrophone"]>[2],
  ): Promise<string> {
    return this.changes.changeMicrophone(deviceId, label, mode);
  }

  recoverMicrophone(): void {
    this.recover(this.capture.inputTrack?.muted === true);
  }

  health() {
    const track = this.capture.inputTrack;
    return {
      contextState: this.capture.audioContext.state,
      trackState: track?.readyState ?? "none",
      muted: track?.muted === true,
    };
  }

  describe() {
    return describeAudio(this.capture, { framesProcessed: this.path.framesProcessed });
  }

  probeSources(): string {
    return describeSourcesProbe(this.capture);
  }

  measurePeaks(): Promise<string> {
    return measurePeakLevels(this.capture);
  }

  teardown(): void {
    if (this.closed) return;
    this.closed = true;
    this.changes.cancel();
    this.watchdog.cancel();
    this.monitor.stop();
    this.diagnostics.stop();
    this.path.stop();
    this.meterRunning = false;
    this.meter.stop();
    this.capture.cleanup();
  }

  private recover(forceNewTrack: boolean): void {
    if (this.closed) return;
    this.changes
      .recoverMicrophone(forceNewTrack)
      .catch((error: unknown) => this.hooks.logStep(RECOVERY_FAILED, error));
  }
}
