// The audio capture of a live meeting: the microphone, in mixed mode also shared system or tab
// audio, joined in one Web Audio graph whose stream the recorder reads.
import { audioDefaults } from "./audioDefaults";
import { CaptureError, fromSharedSource } from "./captureErrors";
import type { AudioSourceMode } from "./captureMode";
import { captureCancelled } from "./captureRequest";
import { ensureContextRunning } from "./contextRunning";
import { cannotCaptureInput, openMicrophone } from "./microphone";
import { hasUsableSharedAudio, requestSharedAudio } from "./sharedAudio";
import { liveAudioTrack, stopStream } from "./tracks";

/** What `openAudioCapture` opens. */
export type OpenAudioCaptureOptions = {
  mode: AudioSourceMode;
  /** The input device; absent for the default device. */
  inputDeviceId?: string;
  /** A microphone stream opened earlier, reused when it still fits. */
  initialStream?: MediaStream | null;
  signal?: AbortSignal;
  /** Receives one progress line per step, for the capture trace. */
  onStep?: (step: string) => void;
};

/** What `replaceMicrophone` opens. */
export type ReplaceMicrophoneOptions = {
  deviceId?: string;
  signal?: AbortSignal;
  /** Called once when the new microphone delivers its first audio. */
  onFirstFrame?: () => void;
};

/** One source as the capture probes see it. */
export type ProbeSource = {
  name: "mic" | "shared";
  track: MediaStreamTrack | null;
  analyser: AnalyserNode;
};

/** How strictly `check` judges the microphone. */
export type CaptureCheckOptions = {
  /** A muted track passes (a paused page may have muted it for a while). */
  tolerateMuted?: boolean;
};

/** An open capture. */
export interface AudioCapture {
  readonly mode: AudioSourceMode;
  /** What the recorder reads: the microphone stream, or the mixed stream in mixed mode. */
  readonly stream: MediaStream;
  /** The microphone's audio track (ended once the microphone was stopped). */
  readonly inputTrack: MediaStreamTrack | null;
  readonly audioContext: AudioContext;
  /** The analyser the level meter reads. */
  readonly analyser: AnalyserNode;
  /** The input device asked for last; undefined for the default device. */
  readonly deviceId: string | undefined;
  /** `cleanup` ran or the context closed. */
  readonly stopped: boolean;
  /** A microphone replacement is running. */
  readonly replacing: boolean;
  /** The microphone was stopped and no replacement has connected yet. */
  readonly microphoneStopped: boolean;
  /** Throws the error that describes why the capture cannot give audio now. */
  check(options?: CaptureCheckOptions): void;
  /** Stops the microphone and disconnects it; a running replacement is abandoned. */
  stopMicrophone(): void;
  /** Opens another microphone into the same graph and returns its stream. */
  replaceMicrophone(options: ReplaceMicrophoneOptions): Promise<MediaStream>;
  /** Makes the capture usable again after a pause; `recoverMicrophone` reopens a muted microphone. */
  prepareResume(recoverMicrophone: () => Promise<void>): Promise<void>;
  probeSources(): ProbeSource[];
  /** Stops every track and closes the context; later calls do nothing. */
  cleanup(): void;
}

function stepText(step: string, onStep: ((step: string) => void) | undefined): void {
  onStep?.(step);
}

function throwIfCancelled(signal: AbortSignal | undefined): void {
  if (signal?.aborted) throw captureCancelled();
}

function newAnalyser(context: AudioContext): AnalyserNode {
  const analyser = context.createAnalyser();
  analyser.fftSize = audioDefaults.analyserFftSize;
  return analyser;
}

function newGain(context: AudioContext, value: number): GainNode {
  const gain = context.createGain();
  gain.gain.value = value;
  return gain;
}

/** The mixed part of the graph: both gains summed into a stream of their own. */
type MixGraph = {
  microphoneGain: GainNode;
  sharedGain: GainNode;
  sum: GainNode;
  destination: MediaStreamAudioDestinationNode;
  microphoneProbe: AnalyserNode;
  sharedProbe: AnalyserNode;
  sharedStream: MediaStream;
  sharedSource: MediaStreamAudioSourceNode;
};

function abortedReplacement(): CaptureError {
  return new CaptureError("AbortError", "Microphone replacement aborted: capture stopped.");
}

class LiveCapture implements AudioCapture {
  readonly mode: AudioSourceMode;
  readonly audioContext: AudioContext;
  readonly analyser: AnalyserNode;
  deviceId: string | undefined;
  private microphone: MediaStream;
  private microphoneSource: MediaStreamAudioSourceNode | null;
  private readonly mix: MixGraph | null;
  private cleanedUp = false;
  private microphoneOff = false;
  // Every stop of the microphone starts a new generation; a replacement that finds a newer one
  // when its stream arrives was overtaken and gives its stream up.
  private generation = 0;
  private replacementGeneration: number | null = null;

  constructor(parts: {
    mode: AudioSourceMode;
    context: AudioContext;
    analyser: AnalyserNode;
    deviceId: string | undefined;
    microphone: MediaStream;
    microphoneSource: MediaStreamAudioSourceNode;
    mix: MixGraph | null;
  }) {
    this.mode = parts.mode;
    this.audioContext = parts.context;
    this.analyser = parts.analyser;
    this.deviceId = parts.deviceId;
    this.microphone = parts.microphone;
    this.microphoneSource = parts.microphoneSource;
    this.mix = parts.mix;
  }

  get stream(): MediaStream {
    return this.mix ? this.mix.destination.stream : this.microphone;
  }

  get inputTrack(): MediaStreamTrack | null {
    return liveAudioTrack(this.microphone) ?? this.microphone.getAudioTracks()[0] ?? null;
  }

  get stopped(): boolean {
    return this.cleanedUp || this.audioContext.state === "closed";
  }

  get replacing(): boolean {
    return this.replacementGeneration === this.generation;
  }

  get microphoneStopped(): boolean {
    return this.microphoneOff;
  }

  check({ tolerateMuted = false }: CaptureCheckOptions = {}): void {
    if (this.stopped) throw new CaptureError("AbortError", "Audio capture stopped.");
    const track = this.inputTrack;
    if (!track || track.readyState !== "live") {
      throw new CaptureError(
        "NotFoundError",
        "Microphone disconnected. Select the input device again.",
      );
    }
    if (!track.enabled || (track.muted && !tolerateMuted)) {
      throw new CaptureError("NotReadableError", "Microphone is not providing audio.");
    }
  }

  stopMicrophone(): void {
    this.generation += 1;
    stopStream(this.microphone);
    this.microphoneSource?.disconnect();
    this.microphoneSource = null;
    this.microphoneOff = true;
  }

  async replaceMicrophone({
    deviceId,
    signal,
    onFirstFrame,
  }: ReplaceMicrophoneOptions): Promise<MediaStream> {
    if (this.stopped || signal?.aborted) throw abortedReplacement();
    this.stopMicrophone();
    const generation = this.generation;
    this.replacementGeneration = generation;
    try {
      const overtaken = () => this.stopped || !!signal?.aborted || generation !== this.generation;
      let stream: MediaStream;
      try {
        stream = await openMicrophone({ deviceId, signal });
      } catch (error) {
        throw overtaken() ? abortedReplacement() : error;
      }
      if (overtaken()) {
        stopStream(stream);
        throw abortedReplacement();
      }
      if (!liveAudioTrack(stream)) {
        stopStream(stream);
        throw new CaptureError("NotReadableError", "Replacement microphone stream is not active.");
      }
      const source = this.audioContext.createMediaStreamSource(stream);
      source.connect(this.mix ? this.mix.microphoneGain : this.analyser);
      this.microphone = stream;
      this.microphoneSource = source;
      this.microphoneOff = false;
      this.deviceId = deviceId;
      if (onFirstFrame) this.reportFirstFrame(source, onFirstFrame);
      return stream;
    } finally {
      if (this.replacementGeneration === generation) this.replacementGeneration = null;
    }
  }

  private reportFirstFrame(source: MediaStreamAudioSourceNode, onFirstFrame: () => void): void {
    const listener = this.audioContext.createScriptProcessor(
      audioDefaults.firstFrameBufferSize,
      1,
      1,
    );
    listener.onaudioprocess = () => {
      listener.onaudioprocess = null;
      source.disconnect(listener);
      listener.disconnect();
      onFirstFrame();
    };
    source.connect(listener);
    listener.connect(this.audioContext.destination);
  }

  async prepareResume(recoverMicrophone: () => Promise<void>): Promise<void> {
    this.check({ tolerateMuted: true });
    if (this.mix && !hasUsableSharedAudio(this.mix.sharedStream)) await this.reopenSharedSource();
    await ensureContextRunning(this.audioContext);
    if (this.inputTrack?.muted) {
      await recoverMicrophone();
      this.check();
    }
    if (this.mix && !hasUsableSharedAudio(this.mix.sharedStream)) {
      throw fromSharedSource(
        new CaptureError(
          "NotReadableError",
          "Shared audio stopped while resuming. Select the source again.",
        ),
      );
    }
  }

  private async reopenSharedSource(): Promise<void> {
    const mix = this.mix;
    if (!mix) return;
    const stream = await requestSharedAudio();
    if (this.stopped) {
      stopStream(stream);
      throw new CaptureError("AbortError", "Audio capture stopped.");
    }
    stopStream(mix.sharedStream);
    mix.sharedSource.disconnect();
    mix.sharedStream = stream;
    mix.sharedSource = this.audioContext.createMediaStreamSource(stream);
    mix.sharedSource.connect(mix.sharedGain);
  }

  probeSources(): ProbeSource[] {
    if (!this.mix) return [{ name: "mic", track: this.inputTrack, analyser: this.analyser }];
    return [
      { name: "mic", track: this.inputTrack, analyser: this.mix.microphoneProbe },
      {
        name: "shared",
        track: this.mix.sharedStream.getAudioTracks()[0] ?? null,
        analyser: this.mix.sharedProbe,
      },
    ];
  }

  cleanup(): void {
    if (this.cleanedUp) return;
    this.cleanedUp = true;
    this.generation += 1;
    stopStream(this.microphone);
    this.microphoneSource?.disconnect();
    this.microphoneSource = null;
    if (this.mix) {
      stopStream(this.mix.sharedStream);
      for (const node of [
        this.mix.sharedSource,
        this.mix.microphoneGain,
        this.mix.sharedGain,
        this.mix.sum,
      ]) {
        node.disconnect();
      }
    }
    this.analyser.disconnect();
    closeContext(this.audioContext);
  }
}

function closeContext(context: AudioContext): void {
  if (context.state === "closed") return;
  // A context that fails to close holds nothing the page still uses; the capture is over either way.
  context.close().catch(() => undefined);
}

function buildMix(
  context: AudioContext,
  microphoneSource: MediaStreamAudioSourceNode,
  sharedStream: MediaStream,
  analyser: AnalyserNode,
): MixGraph {
  const microphoneGain = newGain(context, audioDefaults.mixGain);
  const sharedGain = newGain(context, audioDefaults.mixGain);
  const sum = newGain(context, 1);
  const destination = context.createMediaStreamDestination();
  const sharedSource = context.createMediaStreamSource(sharedStream);
  const microphoneProbe = newAnalyser(context);
  const sharedProbe = newAnalyser(context);
  microphoneSource.connect(microphoneGain);
  sharedSource.connect(sharedGain);
  microphoneGain.connect(sum);
  sharedGain.connect(sum);
  sum.connect(destination);
  sum.connect(analyser);
  microphoneGain.connect(microphoneProbe);
  sharedGain.connect(sharedProbe);
  return {
    microphoneGain,
    sharedGain,
    sum,
    destination,
    microphoneProbe,
    sharedProbe,
    sharedStream,
    sharedSource,
  };
}

/** Opens the microphone (and in mixed mode the shared source) and builds the graph. */
export async function openAudioCapture({
  mode,
  inputDeviceId,
  initialStream,
  signal,
  onStep,
}: OpenAudioCaptureOptions): Promise<AudioCapture> {
  if (typeof globalThis.navigator?.mediaDevices?.getUserMedia !== "function")
    throw cannotCaptureInput();
  const opened: MediaStream[] = [];
  let context: AudioContext | null = null;
  try {
    stepText("Đang mở thiết bị thu âm", onStep);
    const microphone = await openMicrophone({ deviceId: inputDeviceId, initialStream, signal });
    opened.push(microphone);
    const track = liveAudioTrack(microphone);
    if (!track) throw new CaptureError("NotReadableError", "Audio input stream is not active.");
    stepText(`Đã kết nối micro "${track.label}"`, onStep);
    throwIfCancelled(signal);
    context = new AudioContext();
    await ensureContextRunning(context);
    throwIfCancelled(signal);
    stepText(`Ngữ cảnh âm thanh sẵn sàng (${context.sampleRate} Hz)`, onStep);
    const analyser = newAnalyser(context);
    const microphoneSource = context.createMediaStreamSource(microphone);
    let mix: MixGraph | null = null;
    if (mode === "input_only") {
      microphoneSource.connect(analyser);
    } else {
      stepText("Đang chờ người dùng chọn nguồn âm thanh chia sẻ", onStep);
      const shared = await requestSharedAudio(signal);
      opened.push(shared);
      mix = buildMix(context, microphoneSource, shared, analyser);
      stepText("Đã trộn micro với âm thanh chia sẻ", onStep);
    }
    return new LiveCapture({
      mode,
      context,
      analyser,
      deviceId: inputDeviceId,
      microphone,
      microphoneSource,
      mix,
    });
  } catch (error) {
    for (const stream of opened) stopStream(stream);
    if (context) closeContext(context);
    throw error;
  }
}
