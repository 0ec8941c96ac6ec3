// The recorder over the real owner socket, whose browser socket is a fake the test serves.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { streamUrls } from "@/api/stream";
import { OwnerSocket } from "../stream/ownerSocket";
import { FakeSocketFactory, type FakeWebSocket } from "../stream/testing/fakeWebSocket";
import { Recorder } from "./recorder";
import type { RecorderOptions } from "./recorderTypes";
import { fakeWorld } from "./testing/fakePorts";

async function settle(): Promise<void> {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

function setUp(options: Partial<RecorderOptions> = {}) {
  const world = fakeWorld();
  const factory = new FakeSocketFactory();
  world.ports.openConnection = (socketOptions) =>
    new OwnerSocket({
      ...socketOptions,
      createSocket: factory.create,
      urls: (path) => streamUrls(path, { streamOrigin: "https://speech.test", pageHostname: "" }),
      pageEvents: null,
    });
  const done: Array<[string, string | null]> = [];
  const stopErrors: string[] = [];
  const recorder = new Recorder(
    {
      projectId: "p1",
      recordingName: "Sync",
      onDone: (id, reason) => done.push([id, reason]),
      onStopError: (message) => stopErrors.push(message),
      ...options,
    },
    world.ports,
  );
  return { world, factory, recorder, done, stopErrors };
}

/** Starts the recorder and lets the server accept it. */
async function recording(options: Partial<RecorderOptions> = {}) {
  const setup = setUp(options);
  const started = setup.recorder.start();
  await settle();
  const socket: FakeWebSocket = setup.factory.last;
  socket.open();
  socket.receive({ type: "ready", recording_id: "rec-1", live_session_id: "ls-1", duration: 0 });
  await started;
  return { ...setup, socket };
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  sessionStorage.clear();
});

describe("recorder over the owner socket", () => {
  // Proves the whole meeting on the wire: audio, the stop sequence and the confirmation rule.
  it("streams, stops and waits for a confirming done frame", async () => {
    const { world, socket, recorder, done, stopErrors } = await recording();
    expect(recorder.snapshot.state).toBe("recording");
    expect(world.audio().sendFrame()).toBe(true);
    recorder.stop();
    expect(
      socket.sent.map((item) =>
        item instanceof ArrayBuffer ? "audio" : (item as { type: string }).type,
      ),
    ).toEqual(["audio", "audio", "audio_stats", "stop"]);
    socket.receive({ type: "done", recording_id: "rec-1", status: "uploading" });
    expect(recorder.snapshot).toMatchObject({
      state: "finalizing",
      error: "Recording finalization was not confirmed by the server.",
    });
    expect(stopErrors).toHaveLength(1);
    socket.receive({ type: "done", recording_id: "rec-1", status: "done", error_code: 514 });
    expect(recorder.snapshot).toMatchObject({ state: "done", error: "RECORDING_ERROR:514" });
    expect(done).toEqual([["rec-1", null]]);
    expect(sessionStorage.getItem("tavrel.liveClient.rec-1")).toBeNull();
  });

  // Proves a stop during the handshake sends nothing and closes the socket.
  it("sends nothing when stopped during the handshake", async () => {
    const { factory, recorder } = setUp();
    const started = recorder.start();
    await settle();
    const socket = factory.last;
    socket.open();
    recorder.stop();
    await started;
    expect(socket.sent).toEqual([]);
    expect(recorder.snapshot).toMatchObject({ state: "done", error: null });
  });

  it("drops a partial that has not changed for 30 seconds", async () => {
    const { socket, recorder, world } = await recording();
    world.audio().sendFrame();
    socket.receive({ type: "partial_segment", id: "p", text: "hel", start: 0, end: 1 });
    expect(recorder.snapshot.partialSegments.map((s) => s.text)).toEqual(["hel"]);
    await vi.advanceTimersByTimeAsync(29_999);
    expect(recorder.snapshot.partialSegments).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(recorder.snapshot.partialSegments).toEqual([]);
  });

  // Proves a reconnect that finds the recording ended finishes the session without a new socket.
  it("ends from the recording's status during a reconnect", async () => {
    const { socket, recorder, world, factory, done } = await recording();
    world.audio().sendFrame();
    world.recordingStatus = { status: "done", auto_finalized_reason: "transcript_inactivity" };
    socket.serverClose(1006);
    expect(recorder.snapshot.state).toBe("recording");
    await vi.advanceTimersByTimeAsync(600);
    expect(recorder.snapshot.state).toBe("done");
    expect(done).toEqual([["rec-1", "transcript_inactivity"]]);
    expect(factory.sockets).toHaveLength(1);
  });

  // Proves a takeover asks for the move on the wire and does not reuse this tab's client id.
  it("asks for the takeover with a new client id", async () => {
    sessionStorage.setItem("tavrel.liveClient.rec-1", "old-client");
    const { factory, recorder } = setUp({ resumeRecordingId: "rec-1" });
    void recorder.start({ takeover: true });
    await settle();
    const query = new URL(factory.last.url).searchParams;
    expect(query.get("takeover")).toBe("1");
    expect(query.get("resume_recording_id")).toBe("rec-1");
    expect(query.get("client_id")).not.toBe("old-client");
  });
});
