// The recorder's audio path: a processor node on the capture's stream whose callback turns each
// block into 16 kHz 16-bit frames of a fixed size and hands them to the socket. The recorder owns
// one path per session and answers its questions through the gate.
import { audioDefaults } from "./audioDefaults";
import type { AudioCapture } from "./capture";
import { AudioQueue } from "./audioQueue";
import { frameSampleCount, resampleTo16k, toInt16 } from "./pcm";
import { StallDetector } from "./stallDetector";

/** What the recorder decides for each callback. */
export type AudioPathGate = {
  /** The session is paused: audio is dropped, not queued. */
  paused(): boolean;
  /** The socket is open and ready for audio. */
  socketOpen(): boolean;
  /** The speech provider behind the server is reconnecting: audio is held in the queue. */
  providerReconnecting(): boolean;
  /** A microphone replacement runs or the microphone is stopped (heeded in "input_only"). */
  microphoneUnavailable(): boolean;
};

/** Frames and bytes sent on the current socket. */
export type SocketAudioStats = { frames: number; bytes: number };

/** How the recorder builds its path. */
export type AudioPathOptions = {
  capture: AudioCapture;
  gate: AudioPathGate;
  /**
   * Sends one binary message: signed 16-bit little-endian samples, nothing else. The recorder
   * disarms its audio-start watchdog here.
   */
  send(data: ArrayBuffer): void;
  /** Duration of one frame; 60 ms unless given. */
  chunkIntervalMs?: number;
  /** Sees every block that reaches the diagnostics step. */
  onAudioBlock?(block: Float32Array): void;
  /** Ids written with the stuck-input warning. */
  stallIds?(): { recordingId: string | null; sessionId: string | null };
};

const STALL_WARNING =
  "[Tavrel audio-stall] identical non-silent audio frame repeated; dropping frames until new audio arrives";

/** The processor node and frame cutter of one recording session. */
export class AudioPath {
  /** Samples per frame sent. */
  readonly frameSamples: number;
  private capture: AudioCapture;
  private readonly queue = new AudioQueue();
  private readonly stall: StallDetector;
  private source: MediaStreamAudioSourceNode | null = null;
  private processor: ScriptProcessorNode | null = null;
  private skipCallbacks = 0;
  private processed = 0;
  private stats: SocketAudioStats = { frames: 0, bytes: 0 };

  constructor(private readonly options: AudioPathOptions) {
    this.capture = options.capture;
    this.frameSamples = frameSampleCount(options.chunkIntervalMs);
    this.stall = new StallDetector(() => {
      // The warning names the meeting so that support can find the session.
      console.warn(STALL_WARNING, options.stallIds?.() ?? {});
    });
  }

  /** Callbacks seen by the current processors since the path was built. */
  get framesProcessed(): number {
    return this.processed;
  }

  /** Samples waiting to be sent. */
  get queuedSamples(): number {
    return this.queue.length;
  }

  /** Frames and bytes sent since the socket last changed. */
  get socketStats(): SocketAudioStats {
    return { ...this.stats };
  }

  /** Connects the capture's stream to a new processor. */
  start(): void {
    this.replaceProcessor();
  }

  /** A new processor with the same callback on the current capture; the old one goes quiet. */
  replaceProcessor(): void {
    this.disconnect();
    const context = this.capture.audioContext;
    const processor = context.createScriptProcessor(audioDefaults.processorBufferSize, 1, 1);
    processor.onaudioprocess = (event) => {
      event.outputBuffer.getChannelData(0).fill(0);
      if (processor !== this.processor) return;
      this.processBlock(event.inputBuffer.getChannelData(0), event.inputBuffer.sampleRate);
    };
    this.processor = processor;
    processor.connect(context.destination);
    this.connectStream();
  }

  /** Feeds the capture's current stream into the processor (after a new microphone in "input_only"). */
  connectStream(): void {
    if (!this.processor) return;
    this.source?.disconnect();
    this.source = this.capture.audioContext.createMediaStreamSource(this.capture.stream);
    this.source.connect(this.processor);
  }

  /** Moves the path to another capture: new processor, empty queue, next callback skipped. */
  switchCapture(capture: AudioCapture): void {
    this.capture = capture;
    this.replaceProcessor();
    this.sourceChanged();
  }

  /** After a microphone or source change: the queue is emptied and the next callback ignored. */
  sourceChanged(): void {
    this.queue.clear();
    this.skipCallbacks = 1;
  }

  /** Empties the queue. */
  clearQueue(): void {
    this.queue.clear();
  }

  /** Sends everything queued as one message of any length; false when nothing was queued. */
  flush(): boolean {
    const rest = this.queue.takeAll();
    if (!rest) return false;
    this.sendSamples(rest);
    return true;
  }

  /** Starts the frame and byte counts of a new socket. */
  socketChanged(): void {
    this.stats = { frames: 0, bytes: 0 };
  }

  /** Disconnects the processor and the source and empties the queue. */
  stop(): void {
    this.disconnect();
    this.queue.clear();
  }

  /** One block from the current processor, as the callback hands it over. */
  processBlock(block: Float32Array, inputRate: number): void {
    this.processed += 1;
    const gate = this.options.gate;
    if (this.capture.mode === "input_only" && gate.microphoneUnavailable()) return;
    if (this.skipCallbacks > 0) {
      this.skipCallbacks -= 1;
      return;
    }
    this.options.onAudioBlock?.(block);
    const stalled = this.stall.check(block);
    if (stalled || gate.paused() || !gate.socketOpen()) return;
    this.queue.push(toInt16(resampleTo16k(block, inputRate)));
    if (gate.providerReconnecting()) return;
    for (
      let frame = this.queue.takeFrame(this.frameSamples);
      frame;
      frame = this.queue.takeFrame(this.frameSamples)
    ) {
      this.sendSamples(frame);
    }
  }

  private sendSamples(samples: Int16Array): void {
    // Typed arrays use the platform's byte order, little-endian on every machine the app runs on.
    this.options.send(samples.buffer as ArrayBuffer);
    this.stats.frames += 1;
    this.stats.bytes += samples.byteLength;
  }

  private disconnect(): void {
    if (this.processor) {
      this.processor.onaudioprocess = null;
      this.processor.disconnect();
    }
    this.source?.disconnect();
    this.processor = null;
    this.source = null;
  }
}
