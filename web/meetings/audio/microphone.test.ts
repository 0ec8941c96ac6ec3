import { describe, expect, it, vi } from "vitest";
import { listAudioDevices } from "./devices";
import { openMicrophone } from "./microphone";
import { describeFailure, fakeMediaEachTest } from "./testing/captureTestSetup";
import { asMediaStream, FakeStream, microphoneStream, pending } from "./testing/fakeMedia";

const installed = fakeMediaEachTest();

describe("opening the microphone", () => {
  // Proves the request asks for a clean mono voice on exactly the chosen device.
  it("asks for the device with voice processing", async () => {
    const stream = await openMicrophone({ deviceId: "usb-1" });
    expect(stream.getAudioTracks()[0]!.getSettings().deviceId).toBe("usb-1");
    expect(installed.media.userMediaRequests).toEqual([
      {
        audio: {
          deviceId: { exact: "usb-1" },
          echoCancellation: true,
          noiseSuppression: true,
          autoGainControl: true,
          channelCount: 1,
        },
      },
    ]);
    expect(installed.audioSession.history).toEqual(["play-and-record", "auto", "play-and-record"]);
  });

  // Proves the default device is asked without a device constraint, once.
  it("asks once for the default device", async () => {
    await openMicrophone({});
    expect(installed.media.userMediaRequests).toHaveLength(1);
    expect(installed.media.userMediaRequests[0]!.audio).not.toHaveProperty("deviceId");
  });

  // Proves an earlier stream is reused when it fits and stopped when it does not.
  it.each([
    ["the same device", "mic-a", "mic-a", true],
    ["the default device", "mic-a", undefined, true],
    ["another device", "mic-a", "mic-b", false],
  ])("reuses an initial stream on %s only", async (_, held, asked, reused) => {
    const initial = microphoneStream(held);
    const stream = await openMicrophone({ deviceId: asked, initialStream: asMediaStream(initial) });
    expect(stream === asMediaStream(initial)).toBe(reused);
    expect(initial.tracks[0]!.readyState).toBe(reused ? "live" : "ended");
    expect(installed.media.userMediaRequests).toHaveLength(reused ? 0 : 1);
  });

  // Proves an ended initial stream is never reused.
  it("does not reuse an ended initial stream", async () => {
    const initial = microphoneStream("mic-a");
    initial.tracks[0]!.stop();
    await openMicrophone({ deviceId: "mic-a", initialStream: asMediaStream(initial) });
    expect(installed.media.userMediaRequests).toHaveLength(1);
  });

  // Proves a web view that opens another device twice fails with code 533, both streams stopped.
  it("fails with 533 when the device is ignored twice", async () => {
    const opened: FakeStream[] = [];
    installed.media.onUserMedia = () => {
      opened.push(microphoneStream("built-in"));
      return Promise.resolve(opened.at(-1)!);
    };
    const error = await openMicrophone({ deviceId: "usb-1" }).catch((e: unknown) => e);
    expect(describeFailure(error)).toEqual({
      name: "OverconstrainedError",
      message: "The browser did not activate the selected audio input device.",
      code: 533,
    });
    expect((error as { constraint?: string }).constraint).toBe("deviceId");
    expect(opened.map((stream) => stream.tracks[0]!.readyState)).toEqual(["ended", "ended"]);
  });

  // Proves a second try is taken when the first opens the wrong device.
  it("accepts the device on the second try", async () => {
    const answers = [microphoneStream("built-in"), microphoneStream("usb-1")];
    installed.media.onUserMedia = () => Promise.resolve(answers.shift()!);
    const stream = await openMicrophone({ deviceId: "usb-1" });
    expect(stream.getAudioTracks()[0]!.getSettings().deviceId).toBe("usb-1");
  });

  // Proves a track that reports no device counts as the asked one.
  it("accepts a track that reports no device", async () => {
    installed.media.onUserMedia = () => Promise.resolve(microphoneStream(""));
    await expect(openMicrophone({ deviceId: "usb-1" })).resolves.toBeTruthy();
    expect(installed.media.userMediaRequests).toHaveLength(1);
  });

  // Proves a constraint failure means "no microphone" only when no audio input is listed.
  it.each([
    [[], "NotFoundError", 531],
    [[{ kind: "audioinput" as const, deviceId: "a", label: "A" }], "OverconstrainedError", 533],
  ])("turns a constraint failure with inputs %j into %s", async (devices, name, code) => {
    installed.media.devices = devices;
    installed.media.onUserMedia = () =>
      Promise.reject(new DOMException("no", "OverconstrainedError"));
    const error = await openMicrophone({ deviceId: "a" }).catch((e: unknown) => e);
    expect(describeFailure(error)).toMatchObject({ name, code });
    expect(installed.media.userMediaRequests).toHaveLength(1);
  });

  // Proves a refused prompt passes through with its own error.
  it("passes a refusal through", async () => {
    installed.media.onUserMedia = () =>
      Promise.reject(new DOMException("denied", "NotAllowedError"));
    expect(describeFailure(await openMicrophone({}).catch((e: unknown) => e)).code).toBe(530);
  });

  // Proves a prompt left open times out after 15 seconds and a late stream is stopped.
  it("times out after 15 seconds and stops a late stream", async () => {
    vi.useFakeTimers();
    let answer: (stream: FakeStream) => void = () => undefined;
    installed.media.onUserMedia = () => new Promise((resolve) => (answer = resolve));
    const result = openMicrophone({}).catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(14_999);
    await vi.advanceTimersByTimeAsync(1);
    expect(describeFailure(await result)).toEqual({
      name: "TimeoutError",
      message: "Audio permission request timed out after 15 seconds.",
      code: 534,
    });
    const late = microphoneStream("default");
    answer(late);
    await vi.advanceTimersByTimeAsync(0);
    expect(late.tracks[0]!.readyState).toBe("ended");
  });

  // Proves a cancel ends the wait at once.
  it("stops waiting when cancelled", async () => {
    installed.media.onUserMedia = () => pending();
    const controller = new AbortController();
    const result = openMicrophone({ signal: controller.signal }).catch((e: unknown) => e);
    controller.abort();
    expect(describeFailure(await result)).toEqual({
      name: "AbortError",
      message: "Audio capture was cancelled.",
      code: 532,
    });
  });

  // Proves a capture cancelled before it asks opens no prompt.
  it("asks nothing once cancelled", async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(openMicrophone({ signal: controller.signal })).rejects.toMatchObject({
      name: "AbortError",
    });
    expect(installed.media.userMediaRequests).toHaveLength(0);
  });
});

describe("listing audio inputs", () => {
  // Proves only inputs are listed, in order, unnamed ones numbered among the inputs.
  it("lists inputs with fallback labels", async () => {
    installed.media.devices = [
      { kind: "audioinput", deviceId: "a", label: "" },
      { kind: "videoinput", deviceId: "v", label: "Camera" },
      { kind: "audioinput", deviceId: "b", label: "USB Mic" },
      { kind: "audiooutput", deviceId: "o", label: "" },
      { kind: "audioinput", deviceId: "c", label: "" },
    ];
    expect(await listAudioDevices()).toEqual([
      { deviceId: "a", label: "Audio input 1" },
      { deviceId: "b", label: "USB Mic" },
      { deviceId: "c", label: "Audio input 3" },
    ]);
  });

  // Proves a web view without device listing says so.
  it("fails without device listing", async () => {
    installed.reinstall(["enumerateDevices"]);
    await expect(listAudioDevices()).rejects.toThrow(
      "This browser cannot list audio input devices.",
    );
  });
});
