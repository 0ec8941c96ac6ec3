import { describe, expect, it, vi } from "vitest";
import { AudioPath } from "./audioPath";
import { openAudioCapture, type AudioCapture } from "./capture";
import type { AudioSourceMode } from "./captureMode";
import { AudioSourceChanges, type AudioChangeHost } from "./sourceChanges";
import {
  audioBlock,
  fakeMediaEachTest,
  newestProcessor,
  openGate,
} from "./testing/captureTestSetup";
import { FakeStream, microphoneStream, pending } from "./testing/fakeMedia";

const installed = fakeMediaEachTest();

/** A session's audio on fake devices with a host that records what the changes asked of it. */
async function sessionFixture(mode: AudioSourceMode = "input_only", deviceId = "mic-a") {
  let capture: AudioCapture = await openAudioCapture({ mode, inputDeviceId: deviceId });
  const calls: string[] = [];
  const sent: ArrayBuffer[] = [];
  const state = { stopped: false };
  const path = new AudioPath({
    capture,
    gate: openGate({
      microphoneUnavailable: () => capture.replacing || capture.microphoneStopped,
    }),
    send: (data) => sent.push(data),
  });
  path.start();
  const host: AudioChangeHost = {
    capture: () => capture,
    adoptCapture: (next) => {
      capture = next;
      calls.push("adoptCapture");
    },
    stopped: () => state.stopped,
    sourceChanged: (generation) => calls.push(`sourceChanged ${generation}`),
    reportAudio: () => calls.push("reportAudio"),
    pauseSession: () => calls.push("pauseSession"),
    cancelAudioStartWatchdog: () => calls.push("cancelAudioStartWatchdog"),
    setMicrophoneRecovering: (on) => calls.push(`recovering ${on}`),
    clearError: () => calls.push("clearError"),
    restartDiagnostics: () => calls.push("restartDiagnostics"),
    logStep: () => undefined,
  };
  let generation = 0;
  const changes = new AudioSourceChanges({
    host,
    path,
    newGeneration: () => `gen-${++generation}`,
  });
  let blocks = 0;
  const deliver = () => newestProcessor(capture).deliver(audioBlock(++blocks));
  return { capture: () => capture, first: capture, calls, sent, path, changes, state, deliver };
}

describe("changing the microphone", () => {
  // Proves a change stops the old microphone, streams the new one after one skipped callback and
  // tells the server and the backend.
  it("switches to the new device", async () => {
    const session = await sessionFixture();
    const oldTrack = session.first.inputTrack!;
    session.deliver();
    expect(session.path.queuedSamples).toBeGreaterThan(0);
    const label = await session.changes.changeMicrophone("mic-b", "Mic B", "input_only");
    expect(label).toBe("Mic mic-b");
    expect(oldTrack.readyState).toBe("ended");
    expect(session.capture().inputTrack!.getSettings().deviceId).toBe("mic-b");
    expect(session.calls).toEqual([
      "cancelAudioStartWatchdog",
      "sourceChanged gen-1",
      "reportAudio",
    ]);
    expect(session.path.queuedSamples).toBe(0);
    const before = session.sent.length;
    session.deliver();
    expect(session.sent.length).toBe(before);
    session.deliver();
    expect(session.sent.length).toBe(before + 1);
    expect(session.changes.changing).toBe(false);
  });

  // Proves asking for the device in use while it works changes nothing.
  it("keeps a working microphone", async () => {
    const session = await sessionFixture();
    expect(await session.changes.changeMicrophone("mic-a", "Mic A", "input_only")).toBe(
      "Mic mic-a",
    );
    expect(session.calls).toEqual([]);
    expect(installed.media.userMediaRequests).toHaveLength(1);
  });

  // Proves asking for the device in use reopens it when its track is muted.
  it("reopens the same device when muted", async () => {
    const session = await sessionFixture();
    session.first.inputTrack!.enabled = false;
    await session.changes.changeMicrophone("mic-a", "Mic A", "input_only");
    expect(installed.media.userMediaRequests).toHaveLength(2);
  });

  // Proves a failed change leaves the old microphone stopped, and pauses only an input-only session.
  it.each([
    ["input_only", ["cancelAudioStartWatchdog", "pauseSession"]],
    ["input_plus_shared", ["cancelAudioStartWatchdog"]],
  ] as const)("fails in %s", async (mode, calls) => {
    const session = await sessionFixture(mode);
    const oldTrack = session.first.inputTrack!;
    installed.media.onUserMedia = () =>
      Promise.reject(new DOMException("busy", "NotReadableError"));
    await expect(session.changes.changeMicrophone("mic-b", "Mic B", mode)).rejects.toMatchObject({
      name: "NotReadableError",
    });
    expect(oldTrack.readyState).toBe("ended");
    expect(session.capture().microphoneStopped).toBe(true);
    expect(session.calls).toEqual(calls);
  });
});

describe("changing the source", () => {
  // Proves another mode builds a new capture, moves the path to it and releases the old one.
  it("moves to a new capture", async () => {
    const session = await sessionFixture();
    const label = await session.changes.changeMicrophone("mic-b", "Mic B", "input_plus_shared");
    const next = session.capture();
    expect(label).toBe("Mic mic-b");
    expect(next).not.toBe(session.first);
    expect(next.mode).toBe("input_plus_shared");
    expect(session.first.stopped).toBe(true);
    expect(session.calls).toEqual([
      "cancelAudioStartWatchdog",
      "adoptCapture",
      "restartDiagnostics",
      "sourceChanged gen-1",
      "clearError",
      "reportAudio",
    ]);
    session.deliver();
    session.deliver();
    expect(session.sent).toHaveLength(1);
  });

  // Proves a failed source change keeps the old capture running and rethrows.
  it("keeps the old capture when the new one fails", async () => {
    const session = await sessionFixture();
    installed.media.onDisplayMedia = () =>
      Promise.reject(new DOMException("no", "NotAllowedError"));
    await expect(
      session.changes.changeMicrophone("mic-a", "Mic A", "input_plus_shared"),
    ).rejects.toMatchObject({
      name: "NotAllowedError",
    });
    expect(session.capture()).toBe(session.first);
    expect(session.first.stopped).toBe(false);
    session.deliver();
    expect(session.sent).toHaveLength(1);
  });

  // Proves a session stopped during the change throws the new capture away.
  it("gives up when the session stopped meanwhile", async () => {
    const session = await sessionFixture();
    let answer: (stream: FakeStream) => void = () => undefined;
    installed.media.onUserMedia = () => new Promise((resolve) => (answer = resolve));
    const change = session.changes.changeMicrophone("mic-b", "Mic B", "input_plus_shared");
    await vi.waitFor(() => expect(installed.media.userMediaRequests).toHaveLength(2));
    session.state.stopped = true;
    answer(microphoneStream("mic-b"));
    await expect(change).rejects.toMatchObject({
      name: "AbortError",
      message: "Audio source change aborted: capture stopped.",
    });
    expect(session.capture()).toBe(session.first);
    expect(installed.media.displayRequests).toHaveLength(1);
  });

  // Proves a microphone change cancels a source change still waiting in the picker.
  it("is cancelled by a microphone change", async () => {
    const session = await sessionFixture();
    installed.media.onDisplayMedia = () => pending();
    const sourceChange = session.changes.changeMicrophone("mic-a", "Mic A", "input_plus_shared");
    await vi.waitFor(() => expect(installed.media.displayRequests).toHaveLength(1));
    await session.changes.changeMicrophone("mic-b", "Mic B", "input_only");
    await expect(sourceChange).rejects.toMatchObject({ name: "AbortError" });
    expect(session.capture()).toBe(session.first);
    expect(session.capture().inputTrack!.getSettings().deviceId).toBe("mic-b");
  });
});

describe("recovering the microphone", () => {
  // Proves when a recovery opens a new track: an ended track, or a forced one; never while the
  // microphone is stopped or a change runs.
  it.each([
    ["a live track", (s: Fixture) => void s, false, false],
    ["a live track, forced", (s: Fixture) => void s, true, true],
    ["an ended track", (s: Fixture) => s.first.inputTrack!.stop(), false, true],
    ["a stopped microphone", (s: Fixture) => s.first.stopMicrophone(), true, false],
  ])("with %s", async (_, prepare, force, reopens) => {
    const session = await sessionFixture();
    prepare(session);
    await session.changes.recoverMicrophone(force);
    expect(installed.media.userMediaRequests).toHaveLength(reopens ? 2 : 1);
    expect(session.calls).toEqual(
      reopens ? ["recovering true", "sourceChanged gen-1", "recovering false"] : [],
    );
    if (reopens) expect(session.capture().inputTrack!.getSettings().deviceId).toBe("mic-a");
  });

  // Proves the recovering flag falls again when reopening fails.
  it("clears the flag on failure", async () => {
    const session = await sessionFixture();
    installed.media.onUserMedia = () =>
      Promise.reject(new DOMException("busy", "NotReadableError"));
    await expect(session.changes.recoverMicrophone(true)).rejects.toMatchObject({
      name: "NotReadableError",
    });
    expect(session.calls).toEqual(["recovering true", "recovering false"]);
  });

  // Proves a recovery waits its turn behind a running change.
  it("skips while a change runs", async () => {
    const session = await sessionFixture();
    installed.media.onDisplayMedia = () => pending();
    void session.changes
      .changeMicrophone("mic-a", "Mic A", "input_plus_shared")
      .catch(() => undefined);
    await vi.waitFor(() => expect(installed.media.displayRequests).toHaveLength(1));
    await session.changes.recoverMicrophone(true);
    expect(session.calls).not.toContain("recovering true");
    session.changes.cancel();
  });
});

type Fixture = Awaited<ReturnType<typeof sessionFixture>>;
