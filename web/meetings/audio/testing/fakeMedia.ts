// Small stand-ins for the web platform's media capture and Web Audio objects, written to their
// documented behaviour: tracks end when stopped, nodes remember what they connect to, contexts
// resume and close, and processors run a callback when a test hands them a block.

/** A media stream track whose state tests can change. */
export class FakeTrack extends EventTarget {
  readyState: MediaStreamTrackState = "live";
  enabled = true;
  muted = false;
  stopCount = 0;

  constructor(
    readonly kind: "audio" | "video",
    readonly label: string,
    private readonly settings: MediaTrackSettings = {},
  ) {
    super();
  }

  getSettings(): MediaTrackSettings {
    return { ...this.settings };
  }

  stop(): void {
    this.stopCount += 1;
    this.readyState = "ended";
  }

  /** The device or the system mutes or unmutes the track. */
  setMuted(muted: boolean): void {
    this.muted = muted;
    this.dispatchEvent(new Event(muted ? "mute" : "unmute"));
  }

  /** The device goes away. */
  end(): void {
    this.readyState = "ended";
    this.dispatchEvent(new Event("ended"));
  }
}

/** A media stream over fake tracks. */
export class FakeStream {
  constructor(readonly tracks: FakeTrack[]) {}
  getTracks(): FakeTrack[] {
    return [...this.tracks];
  }
  getAudioTracks(): FakeTrack[] {
    return this.tracks.filter((track) => track.kind === "audio");
  }
  getVideoTracks(): FakeTrack[] {
    return this.tracks.filter((track) => track.kind === "video");
  }
}

/** A microphone stream with one audio track on `deviceId`. */
export function microphoneStream(deviceId: string, label = `Mic ${deviceId}`): FakeStream {
  return new FakeStream([
    new FakeTrack("audio", label, { deviceId, sampleRate: 48_000, channelCount: 1 }),
  ]);
}

/** A display stream with a video track and, unless `audio` is false, an audio track. */
export function displayStream(audio = true): FakeStream {
  const tracks = [new FakeTrack("video", "Screen 1")];
  if (audio) tracks.push(new FakeTrack("audio", "System audio"));
  return new FakeStream(tracks);
}

/** An audio node that remembers its outgoing connections. */
export class FakeNode {
  readonly outputs: FakeNode[] = [];
  constructor(
    readonly context: FakeAudioContext,
    readonly kind: string,
  ) {}
  connect<T extends FakeNode>(destination: T): T {
    this.outputs.push(destination);
    return destination;
  }
  disconnect(destination?: FakeNode): void {
    if (!destination) {
      this.outputs.length = 0;
      return;
    }
    const index = this.outputs.indexOf(destination);
    if (index >= 0) this.outputs.splice(index, 1);
  }
  /** Whether this node is connected to `destination`. */
  feeds(destination: FakeNode): boolean {
    return this.outputs.includes(destination);
  }
}

export class FakeGain extends FakeNode {
  readonly gain = { value: 1 };
}

export class FakeSource extends FakeNode {
  constructor(
    context: FakeAudioContext,
    readonly mediaStream: FakeStream,
  ) {
    super(context, "source");
  }
}

export class FakeDestinationStream extends FakeNode {
  readonly stream = new FakeStream([new FakeTrack("audio", "Mixed")]);
}

/** An analyser whose readings tests set. */
export class FakeAnalyser extends FakeNode {
  fftSize = 2048;
  /** Byte frequency data handed out by `getByteFrequencyData`. */
  frequencyData = new Uint8Array(0);
  /** Time-domain samples handed out by `getFloatTimeDomainData`. */
  timeDomain = new Float32Array(0);
  get frequencyBinCount(): number {
    return this.fftSize / 2;
  }
  getByteFrequencyData(target: Uint8Array): void {
    target.fill(0);
    target.set(this.frequencyData.subarray(0, target.length));
  }
  getFloatTimeDomainData(target: Float32Array): void {
    target.fill(0);
    target.set(this.timeDomain.subarray(0, target.length));
  }
}

/** A processor node; `deliver` runs its callback as the audio thread would. */
export class FakeProcessor extends FakeNode {
  onaudioprocess: ((event: AudioProcessingEvent) => void) | null = null;
  /** The output the last callback left. */
  lastOutput = new Float32Array(0);

  constructor(
    context: FakeAudioContext,
    readonly bufferSize: number,
  ) {
    super(context, "processor");
  }

  /** Runs the callback with one input block; the output starts as noise to show it gets zeroed. */
  deliver(block: Float32Array, sampleRate = this.context.sampleRate): void {
    const output = new Float32Array(block.length).fill(0.5);
    this.lastOutput = output;
    const event = {
      inputBuffer: { sampleRate, getChannelData: () => block },
      outputBuffer: { sampleRate, getChannelData: () => output },
    } as unknown as AudioProcessingEvent;
    this.onaudioprocess?.(event);
  }
}

/** How a fake context behaves when asked to resume. */
export type ResumeBehaviour = "runs" | "hangs" | "fails" | "stays-suspended";

/** An audio context that records every node it creates. */
export class FakeAudioContext extends EventTarget {
  static nextSampleRate = 48_000;
  static nextInitialState: AudioContextState = "running";
  static nextResume: ResumeBehaviour = "runs";
  static created: FakeAudioContext[] = [];

  state: AudioContextState | "interrupted" = FakeAudioContext.nextInitialState;
  readonly sampleRate = FakeAudioContext.nextSampleRate;
  resumeBehaviour: ResumeBehaviour = FakeAudioContext.nextResume;
  currentTime = 0;
  readonly destination = new FakeNode(this, "destination");
  readonly nodes: FakeNode[] = [];

  constructor() {
    super();
    FakeAudioContext.created.push(this);
  }

  static reset(): void {
    FakeAudioContext.nextSampleRate = 48_000;
    FakeAudioContext.nextInitialState = "running";
    FakeAudioContext.nextResume = "runs";
    FakeAudioContext.created = [];
  }

  private add<T extends FakeNode>(node: T): T {
    this.nodes.push(node);
    return node;
  }
  createAnalyser(): FakeAnalyser {
    return this.add(new FakeAnalyser(this, "analyser"));
  }
  createGain(): FakeGain {
    return this.add(new FakeGain(this, "gain"));
  }
  createMediaStreamSource(stream: FakeStream): FakeSource {
    return this.add(new FakeSource(this, stream));
  }
  createMediaStreamDestination(): FakeDestinationStream {
    return this.add(new FakeDestinationStream(this, "stream-destination"));
  }
  createScriptProcessor(bufferSize: number): FakeProcessor {
    return this.add(new FakeProcessor(this, bufferSize));
  }
  /** Nodes of one kind, in creation order. */
  nodesOf<T extends FakeNode>(kind: new (...args: never[]) => T): T[] {
    return this.nodes.filter((node): node is T => node instanceof kind);
  }
  setState(state: AudioContextState): void {
    this.state = state;
    this.dispatchEvent(new Event("statechange"));
  }
  resume(): Promise<void> {
    switch (this.resumeBehaviour) {
      case "runs":
        this.setState("running");
        return Promise.resolve();
      case "hangs":
        return new Promise(() => undefined);
      case "fails":
        return Promise.reject(new DOMException("refused", "InvalidStateError"));
      case "stays-suspended":
        return Promise.resolve();
    }
  }
  close(): Promise<void> {
    this.setState("closed");
    return Promise.resolve();
  }
}

/** A request handler of the fake media devices. */
type StreamRequest = (constraints: MediaStreamConstraints) => Promise<FakeStream>;

/** The fake `navigator.mediaDevices` with the requests it saw. */
export class FakeMediaDevices {
  devices: { kind: MediaDeviceKind; deviceId: string; label: string }[] = [];
  userMediaRequests: MediaStreamConstraints[] = [];
  displayRequests: unknown[] = [];
  /** Answers getUserMedia; by default a stream on the asked device (or "default"). */
  onUserMedia: StreamRequest = (constraints) => {
    const audio = constraints.audio as MediaTrackConstraints;
    const asked = (audio.deviceId as ConstrainDOMStringParameters | undefined)?.exact;
    return Promise.resolve(microphoneStream(typeof asked === "string" ? asked : "default"));
  };
  /** Answers getDisplayMedia; by default a screen with audio. */
  onDisplayMedia: StreamRequest = () => Promise.resolve(displayStream());

  getUserMedia(constraints: MediaStreamConstraints): Promise<FakeStream> {
    this.userMediaRequests.push(constraints);
    return this.onUserMedia(constraints);
  }
  getDisplayMedia(options: MediaStreamConstraints): Promise<FakeStream> {
    this.displayRequests.push(options);
    return this.onDisplayMedia(options);
  }
  enumerateDevices(): Promise<unknown[]> {
    const capturing = this.opened.some((stream) =>
      stream.tracks.some((track) => track.readyState === "live"),
    );
    const shown =
      capturing && this.devicesWhileCapturing ? this.devicesWhileCapturing : this.devices;
    return Promise.resolve(shown.map((device) => ({ ...device, groupId: "" })));
  }

  /** What `devicesWhileCapturing` lists instead of `devices` while a microphone stream is live. */
  private devicesWhileCapturing: FakeMediaDevices["devices"] | null = null;
  private readonly opened: FakeStream[] = [];

  /**
   * Behaves as a web view that lists `devices` (unnamed, or none) until the page captures audio and
   * `named` while a stream it handed out is live.
   */
  namesDevicesWhileCapturing(named: FakeMediaDevices["devices"]): void {
    this.devicesWhileCapturing = named;
    const answer = this.onUserMedia;
    this.onUserMedia = async (constraints) => {
      const stream = await answer(constraints);
      this.opened.push(stream);
      return stream;
    };
  }

  /** Every stream handed out since `namesDevicesWhileCapturing`. */
  get openedStreams(): readonly FakeStream[] {
    return this.opened;
  }
}

/** Installed fakes and how to take them away. */
export type InstalledMedia = {
  media: FakeMediaDevices;
  /** Sets or removes the web view's audio session. */
  audioSession: { type: string; history: string[] };
  restore(): void;
};

/**
 * Puts fake media devices on the navigator and the fake context in place of AudioContext.
 * `without` leaves the named capabilities out, as an older web view would.
 */
export function installFakeMedia(
  without: ("getUserMedia" | "getDisplayMedia" | "enumerateDevices")[] = [],
): InstalledMedia {
  FakeAudioContext.reset();
  const media = new FakeMediaDevices();
  const exposed: Record<string, unknown> = {
    getUserMedia: (c: MediaStreamConstraints) => media.getUserMedia(c),
    getDisplayMedia: (c: MediaStreamConstraints) => media.getDisplayMedia(c),
    enumerateDevices: () => media.enumerateDevices(),
  };
  for (const name of without) delete exposed[name];
  const history: string[] = [];
  let type = "auto";
  const audioSession = {
    get type() {
      return type;
    },
    set type(value: string) {
      type = value;
      history.push(value);
    },
    history,
  };
  const navigatorDescriptor = Object.getOwnPropertyDescriptor(globalThis.navigator, "mediaDevices");
  Object.defineProperty(globalThis.navigator, "mediaDevices", {
    value: exposed,
    configurable: true,
  });
  Object.defineProperty(globalThis.navigator, "audioSession", {
    value: audioSession,
    configurable: true,
  });
  const previousContext = (globalThis as { AudioContext?: unknown }).AudioContext;
  (globalThis as { AudioContext?: unknown }).AudioContext = FakeAudioContext;
  return {
    media,
    audioSession,
    restore() {
      if (navigatorDescriptor)
        Object.defineProperty(globalThis.navigator, "mediaDevices", navigatorDescriptor);
      else delete (globalThis.navigator as { mediaDevices?: unknown }).mediaDevices;
      delete (globalThis.navigator as { audioSession?: unknown }).audioSession;
      (globalThis as { AudioContext?: unknown }).AudioContext = previousContext;
    },
  };
}

/** The fake behind a capture's context. */
export function fakeContextOf(context: AudioContext): FakeAudioContext {
  return context as unknown as FakeAudioContext;
}

/** Casts a fake stream where a MediaStream is expected. */
export function asMediaStream(stream: FakeStream): MediaStream {
  return stream as unknown as MediaStream;
}

/** A promise that never settles, for a prompt the user leaves open. */
export function pending<T>(): Promise<T> {
  return new Promise<T>(() => undefined);
}
