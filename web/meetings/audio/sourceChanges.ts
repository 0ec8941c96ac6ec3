// Changing the microphone, changing the whole audio source, and recovering a microphone that went
// quiet, during a session. The recorder's side of each step is reached through a small host.
import type { AudioPath } from "./audioPath";
import { openAudioCapture, type AudioCapture, type OpenAudioCaptureOptions } from "./capture";
import { CaptureError } from "./captureErrors";
import type { AudioSourceMode } from "./captureMode";
import { ensureContextRunning } from "./contextRunning";
import { pageTimers, type Timers } from "./timers";
import { isUsableTrack } from "./tracks";

/** What the changes need of the recorder. */
export type AudioChangeHost = {
  /** The session's capture now, or null when there is none. */
  capture(): AudioCapture | null;
  /** Switches every reference of the session to a new capture. */
  adoptCapture(capture: AudioCapture): void;
  /** The session is stopping or gone. */
  stopped(): boolean;
  /** Sends `audio_source_changed` with this new generation. */
  sourceChanged(generation: string): void;
  /** Sends the audio description in a capture session report. */
  reportAudio(): void;
  /** Pauses the session (sends "pause", state "paused"). */
  pauseSession(): void;
  cancelAudioStartWatchdog(): void;
  /** Sets the recorder's `microphoneRecovering`. */
  setMicrophoneRecovering(recovering: boolean): void;
  clearError(): void;
  restartDiagnostics(): void;
  /** Writes one line to the capture trace. */
  logStep(step: string, error?: unknown): void;
};

/** How the changes are built. */
export type AudioSourceChangesOptions = {
  host: AudioChangeHost;
  path: AudioPath;
  /** Opens the capture of a source change; `openAudioCapture` unless given. */
  openCapture?: (options: OpenAudioCaptureOptions) => Promise<AudioCapture>;
  /** A new source generation; a random UUID unless given. */
  newGeneration?: () => string;
  timers?: Timers;
};

function noCapture(): CaptureError {
  return new CaptureError("AbortError", "Audio capture stopped.");
}

/** Microphone changes, source changes and recoveries of one session. */
export class AudioSourceChanges {
  // Shared by microphone and source changes: a new change cancels the running one.
  private controller: AbortController | null = null;
  private readonly host: AudioChangeHost;
  private readonly path: AudioPath;
  private readonly openCapture: (options: OpenAudioCaptureOptions) => Promise<AudioCapture>;
  private readonly newGeneration: () => string;
  private readonly timers: Timers;

  constructor(options: AudioSourceChangesOptions) {
    this.host = options.host;
    this.path = options.path;
    this.openCapture = options.openCapture ?? openAudioCapture;
    this.newGeneration = options.newGeneration ?? (() => globalThis.crypto.randomUUID());
    this.timers = options.timers ?? pageTimers;
  }

  /** A microphone or source change is running. */
  get changing(): boolean {
    return this.controller !== null;
  }

  /** Cancels the running change, if any. */
  cancel(): void {
    this.controller?.abort();
    this.controller = null;
  }

  /** Switches to another input device, or to another mode; returns the new track's label. */
  async changeMicrophone(
    deviceId: string | undefined,
    label: string,
    mode: AudioSourceMode,
  ): Promise<string> {
    const capture = this.host.capture();
    if (!capture) throw noCapture();
    if (mode !== capture.mode) return this.changeSource(mode, deviceId, label);
    const track = capture.inputTrack;
    const inUse =
      deviceId === capture.deviceId || (!!deviceId && deviceId === track?.getSettings().deviceId);
    if (inUse && track && isUsableTrack(track)) return track.label || label;

    const controller = this.begin();
    this.path.clearQueue();
    this.host.cancelAudioStartWatchdog();
    capture.stopMicrophone();
    this.path.replaceProcessor();
    this.host.logStep(`Đang đổi micro sang "${label}"`);
    try {
      const stream = await capture.replaceMicrophone({ deviceId, signal: controller.signal });
      if (capture.mode === "input_only") this.path.connectStream();
      this.path.sourceChanged();
      this.host.sourceChanged(this.newGeneration());
      this.host.reportAudio();
      const newLabel = stream.getAudioTracks()[0]?.label || label;
      this.host.logStep(`Đã đổi micro sang "${newLabel}"`);
      return newLabel;
    } catch (error) {
      this.host.logStep("Đổi micro thất bại", error);
      // Without a microphone an input-only session has nothing to send.
      if (capture.mode === "input_only" && !this.host.stopped()) this.host.pauseSession();
      throw error;
    } finally {
      this.end(controller);
    }
  }

  private async changeSource(
    mode: AudioSourceMode,
    deviceId: string | undefined,
    label: string,
  ): Promise<string> {
    const controller = this.begin();
    this.host.cancelAudioStartWatchdog();
    this.host.logStep(`Đang đổi nguồn âm thanh sang ${mode}`);
    try {
      let next: AudioCapture;
      try {
        next = await this.openCapture({
          mode,
          inputDeviceId: deviceId,
          signal: controller.signal,
          onStep: (step) => this.host.logStep(step),
        });
      } catch (error) {
        this.host.logStep("Đổi nguồn âm thanh thất bại", error);
        throw error;
      }
      if (this.host.stopped() || controller.signal.aborted) {
        next.cleanup();
        throw new CaptureError("AbortError", "Audio source change aborted: capture stopped.");
      }
      const old = this.host.capture();
      this.path.switchCapture(next);
      this.host.adoptCapture(next);
      this.host.restartDiagnostics();
      if (old !== next) old?.cleanup();
      this.host.sourceChanged(this.newGeneration());
      this.host.clearError();
      this.host.reportAudio();
      return next.inputTrack?.label || label;
    } finally {
      this.end(controller);
    }
  }

  /**
   * Reopens the current microphone when its track ended, or always with `forceNewTrack`. Errors
   * are thrown to the caller, which logs them (the health monitor) or fails the resume.
   */
  async recoverMicrophone(forceNewTrack: boolean): Promise<void> {
    const capture = this.host.capture();
    if (!capture || capture.stopped) return;
    await ensureContextRunning(capture.audioContext);
    if (this.changing || capture.microphoneStopped) return;
    if (capture.inputTrack?.readyState === "live" && !forceNewTrack) return;
    const startedAt = this.timers.now();
    this.host.setMicrophoneRecovering(true);
    try {
      await capture.replaceMicrophone({ deviceId: capture.deviceId });
      if (capture.mode === "input_only") this.path.connectStream();
      this.path.sourceChanged();
      this.host.sourceChanged(this.newGeneration());
      const seconds = ((this.timers.now() - startedAt) / 1000).toFixed(1);
      this.host.logStep(`Đã khôi phục micro sau ${seconds} giây`);
    } finally {
      this.host.setMicrophoneRecovering(false);
    }
  }

  private begin(): AbortController {
    this.controller?.abort();
    const controller = new AbortController();
    this.controller = controller;
    return controller;
  }

  private end(controller: AbortController): void {
    if (this.controller === controller) this.controller = null;
  }
}
