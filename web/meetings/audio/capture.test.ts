import { describe, expect, it, vi } from "vitest";
import { openAudioCapture, type AudioCapture } from "./capture";
import { failure, fakeMediaEachTest } from "./testing/captureTestSetup";
import {
  displayStream,
  FakeAnalyser,
  FakeAudioContext,
  FakeDestinationStream,
  FakeGain,
  FakeProcessor,
  FakeSource,
  FakeStream,
  fakeContextOf,
  microphoneStream,
  pending,
  type ResumeBehaviour,
} from "./testing/fakeMedia";

const installed = fakeMediaEachTest();

/** The source node a context made for `stream`. */
function sourceOf(capture: AudioCapture, stream: unknown): FakeSource {
  return fakeContextOf(capture.audioContext)
    .nodesOf(FakeSource)
    .findLast((node) => node.mediaStream === stream)!;
}

/** Streams handed out by getUserMedia and getDisplayMedia, to check they were stopped. */
function recordStreams(): { microphones: FakeStream[]; displays: FakeStream[] } {
  const microphones: FakeStream[] = [];
  const displays: FakeStream[] = [];
  installed.media.onUserMedia = () => {
    microphones.push(microphoneStream("default"));
    return Promise.resolve(microphones.at(-1)!);
  };
  const answerDisplay = installed.media.onDisplayMedia;
  installed.media.onDisplayMedia = async (options) => {
    displays.push(await answerDisplay(options));
    return displays.at(-1)!;
  };
  return { microphones, displays };
}

const allEnded = (streams: FakeStream[]) =>
  streams.flatMap((stream) => stream.tracks).every((track) => track.readyState === "ended");

describe("opening a capture", () => {
  // Proves the input-only graph: microphone into the level analyser, the microphone stream read.
  it("builds the input-only graph", async () => {
    const steps: string[] = [];
    const capture = await openAudioCapture({
      mode: "input_only",
      inputDeviceId: "mic-a",
      onStep: (s) => steps.push(s),
    });
    const context = fakeContextOf(capture.audioContext);
    const analyser = capture.analyser as unknown as FakeAnalyser;
    expect(analyser.fftSize).toBe(1024);
    expect(sourceOf(capture, capture.stream).feeds(analyser)).toBe(true);
    expect(capture.stream.getAudioTracks()[0]!.getSettings().deviceId).toBe("mic-a");
    expect(capture.inputTrack).toBe(capture.stream.getAudioTracks()[0]);
    expect(context.nodesOf(FakeGain)).toHaveLength(0);
    expect(capture.probeSources().map((s) => s.name)).toEqual(["mic"]);
    expect(steps.length).toBeGreaterThanOrEqual(3);
  });

  // Proves the mixed graph: two 0.75 gains summed at 1.0 into the stream and the analyser, each
  // gain with its own probe.
  it("builds the mixed graph", async () => {
    const capture = await openAudioCapture({ mode: "input_plus_shared" });
    const context = fakeContextOf(capture.audioContext);
    const [micGain, sharedGain, sum] = context.nodesOf(FakeGain);
    const destination = context.nodesOf(FakeDestinationStream)[0]!;
    const [, micProbe, sharedProbe] = context.nodesOf(FakeAnalyser);
    const microphone = context.nodesOf(FakeSource)[0]!;
    const shared = context.nodesOf(FakeSource)[1]!;
    expect([micGain!.gain.value, sharedGain!.gain.value, sum!.gain.value]).toEqual([0.75, 0.75, 1]);
    expect(microphone.feeds(micGain!) && shared.feeds(sharedGain!)).toBe(true);
    expect(micGain!.feeds(sum!) && sharedGain!.feeds(sum!)).toBe(true);
    expect(sum!.feeds(destination) && sum!.feeds(capture.analyser as unknown as FakeAnalyser)).toBe(
      true,
    );
    expect(micGain!.feeds(micProbe!) && sharedGain!.feeds(sharedProbe!)).toBe(true);
    expect(capture.stream).toBe(destination.stream);
    expect(capture.probeSources().map((s) => [s.name, s.analyser])).toEqual([
      ["mic", micProbe],
      ["shared", sharedProbe],
    ]);
    expect(installed.media.displayRequests).toHaveLength(1);
  });

  // Every setting the picker is asked for, as "path within the request" and its value: a tab
  // offered first, never this app's own, and its audio in stereo without voice processing.
  const pickerRequest: [string, unknown][] = [
    ["video.displaySurface", "browser"],
    ["audio.echoCancellation", false],
    ["audio.noiseSuppression", false],
    ["audio.autoGainControl", false],
    ["audio.channelCount", 2],
    ["selfBrowserSurface", "exclude"],
    ["surfaceSwitching", "include"],
    ["systemAudio", "include"],
  ];

  // Proves the picker is asked for exactly these settings, none more.
  it("asks the picker for tab audio without voice processing", async () => {
    await openAudioCapture({ mode: "input_plus_shared" });
    const request = installed.media.displayRequests[0] as Record<string, unknown>;
    for (const [path, value] of pickerRequest) expect(request).toHaveProperty(path, value);
    const paths = Object.entries(request).flatMap(([key, entry]) =>
      typeof entry === "object" && entry !== null
        ? Object.keys(entry).map((inner) => `${key}.${inner}`)
        : [key],
    );
    expect(paths.sort()).toEqual(pickerRequest.map(([path]) => path).sort());
  });

  // Proves a web view without getUserMedia is told to use another browser.
  it("needs getUserMedia", async () => {
    installed.reinstall(["getUserMedia"]);
    expect((await failure(openAudioCapture({ mode: "input_only" }))).message).toBe(
      "This browser cannot capture audio input. Use Chrome or Edge.",
    );
  });

  // Proves each way the shared source fails gives its code and releases everything opened.
  it.each([
    [
      "the picker is refused",
      () => Promise.reject(new DOMException("no", "NotAllowedError")),
      535,
      "no",
    ],
    [
      "the share has no audio",
      () => Promise.resolve(displayStream(false)),
      537,
      "No shared audio is available. Select a source and enable audio sharing.",
    ],
    [
      "the picker fails otherwise",
      () => Promise.reject(new DOMException("gone", "InvalidStateError")),
      537,
      "gone",
    ],
  ])("fails when %s", async (_, answer, code, message) => {
    const { microphones } = recordStreams();
    const opened: FakeStream[] = [];
    installed.media.onDisplayMedia = async () => {
      const stream = await (answer as () => Promise<FakeStream>)();
      opened.push(stream);
      return stream;
    };
    const result = await failure(openAudioCapture({ mode: "input_plus_shared" }));
    expect(result).toMatchObject({ code, message });
    expect(allEnded([...microphones, ...opened])).toBe(true);
    expect(FakeAudioContext.created[0]!.state).toBe("closed");
  });

  // Proves a share with a muted or disabled audio track counts as no audio.
  it.each(["muted", "disabled"])("refuses a share whose audio is %s", async (how) => {
    const stream = displayStream();
    const audio = stream.getAudioTracks()[0]!;
    if (how === "muted") audio.muted = true;
    else audio.enabled = false;
    installed.media.onDisplayMedia = () => Promise.resolve(stream);
    expect((await failure(openAudioCapture({ mode: "input_plus_shared" }))).code).toBe(537);
    expect(allEnded([stream])).toBe(true);
  });

  // Proves the picker left open fails after 60 seconds with 536.
  it("times out the picker after 60 seconds", async () => {
    vi.useFakeTimers();
    installed.media.onDisplayMedia = () => pending();
    const result = failure(openAudioCapture({ mode: "input_plus_shared" }));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(await result).toEqual({
      name: "TimeoutError",
      message: "Audio permission request timed out after 60 seconds.",
      code: 536,
    });
  });

  // Proves a web view without display capture cannot mix.
  it("needs getDisplayMedia for the mixed mode", async () => {
    installed.reinstall(["getDisplayMedia"]);
    const { microphones } = recordStreams();
    expect(await failure(openAudioCapture({ mode: "input_plus_shared" }))).toMatchObject({
      code: 537,
      message:
        "This browser cannot capture shared tab/system audio. Use Chrome or Edge, or choose Input device only with Stereo Mix/VB-CABLE.",
    });
    expect(allEnded(microphones)).toBe(true);
  });

  // Proves a suspended context is resumed, and each way it does not run fails as unreadable.
  it.each([
    ["runs", null],
    ["fails", "Audio input could not be started."],
    ["stays-suspended", "Audio input remained suspended."],
    ["hangs", "Audio input did not start."],
  ] as [ResumeBehaviour, string | null][])(
    "a suspended context that %s",
    async (behaviour, message) => {
      vi.useFakeTimers();
      FakeAudioContext.nextInitialState = "suspended";
      FakeAudioContext.nextResume = behaviour;
      const { microphones } = recordStreams();
      const opening = openAudioCapture({ mode: "input_only" });
      const result = failure(opening);
      await vi.advanceTimersByTimeAsync(5_000);
      if (message === null) {
        expect((await opening).audioContext.state).toBe("running");
        return;
      }
      expect(await result).toEqual({ name: "NotReadableError", message, code: 532 });
      expect(allEnded(microphones)).toBe(true);
      expect(FakeAudioContext.created[0]!.state).toBe("closed");
    },
  );

  // Proves a cancel during the share picker releases the microphone.
  it("releases the microphone when cancelled in the picker", async () => {
    const { microphones } = recordStreams();
    installed.media.onDisplayMedia = () => pending();
    const controller = new AbortController();
    const result = failure(
      openAudioCapture({ mode: "input_plus_shared", signal: controller.signal }),
    );
    await vi.waitFor(() => expect(installed.media.displayRequests).toHaveLength(1));
    controller.abort();
    expect(await result).toMatchObject({ name: "AbortError", code: 537 });
    expect(allEnded(microphones)).toBe(true);
  });
});

describe("capture state checks", () => {
  // Proves each way the microphone can fail is named, and a muted track passes only when tolerated.
  it.each([
    ["healthy", () => undefined, false, null],
    [
      "muted, tolerated",
      (c: AudioCapture) => void ((c.inputTrack as unknown as { muted: boolean }).muted = true),
      true,
      null,
    ],
    [
      "muted",
      (c: AudioCapture) => void ((c.inputTrack as unknown as { muted: boolean }).muted = true),
      false,
      "NotReadableError: Microphone is not providing audio.",
    ],
    [
      "disabled",
      (c: AudioCapture) => void (c.inputTrack!.enabled = false),
      true,
      "NotReadableError: Microphone is not providing audio.",
    ],
    [
      "ended",
      (c: AudioCapture) => c.inputTrack!.stop(),
      true,
      "NotFoundError: Microphone disconnected. Select the input device again.",
    ],
    ["cleaned up", (c: AudioCapture) => c.cleanup(), true, "AbortError: Audio capture stopped."],
    [
      "context closed",
      (c: AudioCapture) => void c.audioContext.close(),
      true,
      "AbortError: Audio capture stopped.",
    ],
  ])("%s", async (_, change, tolerateMuted, expected) => {
    const capture = await openAudioCapture({ mode: "input_only" });
    change(capture);
    let outcome: string | null = null;
    try {
      capture.check({ tolerateMuted });
    } catch (error) {
      outcome = `${(error as Error).name}: ${(error as Error).message}`;
    }
    expect(outcome).toBe(expected);
  });
});

describe("replacing the microphone", () => {
  // Proves the new microphone takes the old one's place in both modes.
  it.each([
    ["input_only", true],
    ["input_plus_shared", false],
  ] as const)("connects the new microphone in %s", async (mode, becomesStream) => {
    const capture = await openAudioCapture({ mode, inputDeviceId: "mic-a" });
    const old = capture.inputTrack!;
    const stream = await capture.replaceMicrophone({ deviceId: "mic-b" });
    const context = fakeContextOf(capture.audioContext);
    const target = mode === "input_only" ? capture.analyser : context.nodesOf(FakeGain)[0];
    expect(old.readyState).toBe("ended");
    expect(sourceOf(capture, stream).feeds(target as unknown as FakeAnalyser)).toBe(true);
    expect(capture.stream === stream).toBe(becomesStream);
    expect(capture.inputTrack).toBe(stream.getAudioTracks()[0]);
    expect(capture.deviceId).toBe("mic-b");
    expect(capture.microphoneStopped || capture.replacing).toBe(false);
  });

  // Proves a replacement overtaken by a newer one gives its stream up and fails.
  it("drops an overtaken replacement", async () => {
    const capture = await openAudioCapture({ mode: "input_only" });
    const answers: ((stream: FakeStream) => void)[] = [];
    installed.media.onUserMedia = () => new Promise((resolve) => answers.push(resolve));
    const first = failure(capture.replaceMicrophone({ deviceId: "mic-b" }));
    expect(capture.replacing).toBe(true);
    const second = capture.replaceMicrophone({ deviceId: "mic-c" });
    await vi.waitFor(() => expect(answers).toHaveLength(2));
    const late = microphoneStream("mic-b");
    answers[0]!(late);
    answers[1]!(microphoneStream("mic-c"));
    expect(await first).toMatchObject({
      name: "AbortError",
      message: "Microphone replacement aborted: capture stopped.",
    });
    expect(late.tracks[0]!.readyState).toBe("ended");
    expect((await second).getAudioTracks()[0]!.getSettings().deviceId).toBe("mic-c");
    expect(capture.replacing).toBe(false);
  });

  // Proves a replacement cancelled while the prompt is open fails as aborted, leaving no microphone.
  it("fails as aborted when cancelled during the prompt", async () => {
    const capture = await openAudioCapture({ mode: "input_only" });
    installed.media.onUserMedia = () => pending();
    const controller = new AbortController();
    const replacement = failure(capture.replaceMicrophone({ signal: controller.signal }));
    controller.abort();
    expect(await replacement).toMatchObject({
      name: "AbortError",
      message: "Microphone replacement aborted: capture stopped.",
    });
    expect(capture.microphoneStopped).toBe(true);
    expect(capture.replacing).toBe(false);
  });

  // Proves a stopped capture or an aborted signal refuses to replace, without opening anything.
  it.each(["stopped", "aborted"])("refuses when %s", async (how) => {
    const capture = await openAudioCapture({ mode: "input_only" });
    const controller = new AbortController();
    if (how === "stopped") capture.cleanup();
    else controller.abort();
    expect((await failure(capture.replaceMicrophone({ signal: controller.signal }))).message).toBe(
      "Microphone replacement aborted: capture stopped.",
    );
    expect(installed.media.userMediaRequests).toHaveLength(1);
  });

  // Proves the first audio of the new microphone is reported once and the listener removed.
  it("reports the first frame once", async () => {
    const capture = await openAudioCapture({ mode: "input_only" });
    const onFirstFrame = vi.fn();
    const stream = await capture.replaceMicrophone({ onFirstFrame });
    const listener = fakeContextOf(capture.audioContext).nodesOf(FakeProcessor)[0]!;
    expect(listener.bufferSize).toBe(1024);
    expect(sourceOf(capture, stream).feeds(listener)).toBe(true);
    listener.deliver(new Float32Array(1024));
    listener.deliver(new Float32Array(1024));
    expect(onFirstFrame).toHaveBeenCalledTimes(1);
    expect(sourceOf(capture, stream).feeds(listener)).toBe(false);
    expect(sourceOf(capture, stream).feeds(capture.analyser as unknown as FakeAnalyser)).toBe(true);
  });
});

describe("preparing a resume", () => {
  // Proves a muted microphone is recovered and then checked strictly.
  it("recovers a muted microphone", async () => {
    const capture = await openAudioCapture({ mode: "input_only" });
    (capture.inputTrack as unknown as { muted: boolean }).muted = true;
    const recover = vi.fn(async () => {
      await capture.replaceMicrophone({});
    });
    await capture.prepareResume(recover);
    expect(recover).toHaveBeenCalledTimes(1);
    expect(capture.inputTrack!.muted).toBe(false);
  });

  // Proves a microphone still muted after recovery fails the resume.
  it("fails when the microphone stays muted", async () => {
    const capture = await openAudioCapture({ mode: "input_only" });
    (capture.inputTrack as unknown as { muted: boolean }).muted = true;
    expect((await failure(capture.prepareResume(async () => undefined))).code).toBe(532);
  });

  // Proves a suspended context is made to run again.
  it("runs a suspended context", async () => {
    const capture = await openAudioCapture({ mode: "input_only" });
    fakeContextOf(capture.audioContext).setState("suspended");
    await capture.prepareResume(async () => undefined);
    expect(capture.audioContext.state).toBe("running");
  });

  // Proves a dead shared audio track makes the user pick the source again, swapped into its gain.
  it("asks for the shared source again", async () => {
    const capture = await openAudioCapture({ mode: "input_plus_shared" });
    const oldShare = capture.probeSources()[1]!.track!;
    oldShare.stop();
    await capture.prepareResume(async () => undefined);
    const share = capture.probeSources()[1]!.track!;
    expect(installed.media.displayRequests).toHaveLength(2);
    expect(share).not.toBe(oldShare);
    const sharedGain = fakeContextOf(capture.audioContext).nodesOf(FakeGain)[1]!;
    const shareSource = fakeContextOf(capture.audioContext)
      .nodesOf(FakeSource)
      .findLast((node) => node.mediaStream.tracks.includes(share as never))!;
    expect(shareSource.feeds(sharedGain)).toBe(true);
  });

  // Proves a share picked again without audio fails the resume with the shared code.
  it("fails when the shared audio cannot come back", async () => {
    const capture = await openAudioCapture({ mode: "input_plus_shared" });
    capture.probeSources()[1]!.track!.stop();
    installed.media.onDisplayMedia = () => Promise.resolve(displayStream(false));
    expect((await failure(capture.prepareResume(async () => undefined))).code).toBe(537);
  });
});

describe("cleaning up", () => {
  // Proves cleanup stops every track, video included, closes the context and can run twice.
  it("stops everything once", async () => {
    const { microphones, displays } = recordStreams();
    const capture = await openAudioCapture({ mode: "input_plus_shared" });
    const close = vi.spyOn(capture.audioContext, "close");
    capture.cleanup();
    capture.cleanup();
    expect(allEnded([...microphones, ...displays])).toBe(true);
    expect(displays[0]!.getVideoTracks()[0]!.stopCount).toBe(1);
    expect(close).toHaveBeenCalledTimes(1);
    expect(capture.stopped).toBe(true);
  });
});
