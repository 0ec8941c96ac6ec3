import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { openAudioCapture, type AudioCapture } from "./capture";
import {
  readDiagnosticsLog,
  RecordingDiagnostics,
  recordingDiagnosticsEnabled,
  type RecorderSnapshot,
} from "./recordingDiagnostics";
import { installFakeMedia, type InstalledMedia } from "./testing/fakeMedia";

const snapshot: RecorderSnapshot = {
  recorderState: "recording",
  chunkCount: 3,
  chunkBytes: 5760,
  sentBytes: 5760,
  chunkIdleMs: 10,
  sendIdleMs: 12,
  socketState: "open",
  bufferedBytes: 0,
};

let installed: InstalledMedia;
let info: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  installed = installFakeMedia();
  localStorage.clear();
  info = vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => {
  installed.restore();
  info.mockRestore();
  vi.useRealTimers();
});

function diagnosticsFor(capture: AudioCapture | null, liveSessionId: string | null = null) {
  return new RecordingDiagnostics({
    capture: () => capture,
    snapshot: () => snapshot,
    liveSessionId: () => liveSessionId,
  });
}

describe("recording diagnostics", () => {
  // Proves the switch is the stored value "1" and nothing else.
  it.each([
    ["1", true],
    ["0", false],
    ["true", false],
    [null, false],
  ])("stored %j switches them on: %s", (value, enabled) => {
    if (value !== null) localStorage.setItem("tavrel_recording_diagnostics", value);
    expect(recordingDiagnosticsEnabled()).toBe(enabled);
    expect(diagnosticsFor(null).enabled).toBe(enabled);
  });

  // Proves switched-off diagnostics write nothing anywhere.
  it("stays silent when off", async () => {
    const diagnostics = diagnosticsFor(await openAudioCapture({ mode: "input_only" }));
    diagnostics.start();
    diagnostics.log("pause");
    expect(info).not.toHaveBeenCalled();
    expect(localStorage.getItem("tavrel_recording_diagnostics_log")).toBeNull();
  });

  // Proves an entry carries the capture, the audio counts and the recorder's snapshot.
  it("writes entries to the console and the log", async () => {
    vi.useFakeTimers();
    localStorage.setItem("tavrel_recording_diagnostics", "1");
    const capture = await openAudioCapture({ mode: "input_only" });
    const diagnostics = diagnosticsFor(capture, "0123456789abcdef0123456789ABCDEF");
    diagnostics.start();
    diagnostics.onAudioBlock(new Float32Array(8));
    diagnostics.onAudioBlock(Float32Array.of(0.2, -0.7));
    vi.advanceTimersByTime(250);
    diagnostics.log("socket_close", { closeCode: 1006, closeWasClean: false });
    const [start, close] = readDiagnosticsLog();
    expect(start).toMatchObject({ event: "start", mode: "live", gapMs: null });
    expect(close).toMatchObject({
      event: "socket_close",
      session: "0123456789abcdef0123456789ABCDEF",
      gapMs: 250,
      tracks: [{ muted: false, enabled: true, state: "live" }],
      contextState: "running",
      sampleRate: 48_000,
      audioFrames: 2,
      zeroFrames: 1,
      peak: expect.closeTo(0.7, 6),
      audioIdleMs: 250,
      closeCode: 1006,
      closeWasClean: false,
      ...snapshot,
    });
    expect(info).toHaveBeenLastCalledWith(`[Tavrel recording-diag] ${JSON.stringify(close)}`);
    diagnostics.log("heartbeat");
    expect(readDiagnosticsLog().at(-1)!.peak).toBe(0);
    diagnostics.stop();
  });

  // Proves a session id that is not 32 hexadecimal characters is left out.
  it("keeps only live session ids", () => {
    localStorage.setItem("tavrel_recording_diagnostics", "1");
    diagnosticsFor(null, "not-a-session").log("pause");
    expect(readDiagnosticsLog()[0]!.session).toBeNull();
  });

  // Proves track, context and page events and the 5-second heartbeat become entries, until stopped.
  it("follows events and beats every 5 seconds", async () => {
    vi.useFakeTimers();
    localStorage.setItem("tavrel_recording_diagnostics", "1");
    const capture = await openAudioCapture({ mode: "input_only" });
    const diagnostics = diagnosticsFor(capture);
    diagnostics.start();
    const track = capture.inputTrack as unknown as { setMuted(on: boolean): void; end(): void };
    track.setMuted(true);
    track.setMuted(false);
    track.end();
    capture.audioContext.dispatchEvent(new Event("statechange"));
    document.dispatchEvent(new Event("visibilitychange"));
    window.dispatchEvent(new Event("pagehide"));
    window.dispatchEvent(new Event("pageshow"));
    vi.advanceTimersByTime(10_000);
    diagnostics.stop();
    track.setMuted(true);
    vi.advanceTimersByTime(10_000);
    expect(readDiagnosticsLog().map((entry) => entry.event)).toEqual([
      "start",
      "track_mute",
      "track_unmute",
      "track_ended",
      "context_state",
      "visibility",
      "pagehide",
      "pageshow",
      "heartbeat",
      "heartbeat",
    ]);
  });

  // Proves the log keeps the last 200 entries and survives a damaged value.
  it("keeps the last 200 entries", () => {
    localStorage.setItem("tavrel_recording_diagnostics", "1");
    localStorage.setItem("tavrel_recording_diagnostics_log", "{broken");
    const diagnostics = diagnosticsFor(null);
    for (let i = 0; i < 205; i += 1) diagnostics.log(i === 204 ? "stop" : "heartbeat");
    const log = readDiagnosticsLog();
    expect(log).toHaveLength(200);
    expect(log.at(-1)!.event).toBe("stop");
  });
});
