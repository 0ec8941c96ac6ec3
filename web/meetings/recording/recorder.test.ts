import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ServerFrame } from "@/api/speech";
import { Recorder } from "./recorder";
import type { RecorderOptions, RecorderState, StartOptions } from "./recorderTypes";
import { captureFailure, fakeWorld, type FakeWorld } from "./testing/fakePorts";

/** Lets every pending promise step run (timers stay fake). */
async function settle(): Promise<void> {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

type Calls = {
  done: Array<[string, string | null]>;
  stopErrors: string[];
  startErrors: number[];
  superseded: Array<string | null>;
  roomEvents: ServerFrame[];
};

type Setup = {
  world: FakeWorld;
  recorder: Recorder;
  calls: Calls;
  started: Promise<void> | null;
};

function makeRecorder(options: Partial<RecorderOptions> = {}): Setup {
  const world = fakeWorld();
  const calls: Calls = {
    done: [],
    stopErrors: [],
    startErrors: [],
    superseded: [],
    roomEvents: [],
  };
  const recorder = new Recorder(
    {
      projectId: "p1",
      onDone: (id, reason) => calls.done.push([id, reason]),
      onStopError: (message) => calls.stopErrors.push(message),
      onStartError: (code) => calls.startErrors.push(code),
      onSuperseded: (id) => calls.superseded.push(id),
      onRoomEvent: (frame) => calls.roomEvents.push(frame),
      ...options,
    },
    world.ports,
  );
  return { world, recorder, calls, started: null };
}

/** A recorder brought to `state` through the public operations. */
async function reach(
  state: RecorderState,
  options: Partial<RecorderOptions> = {},
  start: StartOptions = {},
): Promise<Setup> {
  const setup = makeRecorder(options);
  if (state === "idle") return setup;
  setup.started = setup.recorder.start(start);
  await settle();
  if (state === "connecting") return setup;
  setup.world.connection().acceptReady();
  await setup.started;
  if (state === "paused") setup.recorder.pause();
  if (state === "finalizing") setup.recorder.stop();
  expect(setup.recorder.snapshot.state).toBe(state);
  return setup;
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  sessionStorage.clear();
});

type Event = (setup: Setup) => Promise<void> | void;

const events: Record<string, Event> = {
  start: async ({ recorder }) => {
    void recorder.start();
    await settle();
  },
  "ready frame": async ({ world, started }) => {
    world.connection().acceptReady();
    await started;
  },
  "ready frame saying paused": async ({ world, started }) => {
    world.connection().acceptReady({ paused: true });
    await started;
  },
  "handshake failure": async ({ world, started }) => {
    world.connection().refuse(new Error("WebSocket closed before handshake (code 1006)."));
    await started;
  },
  stop: ({ recorder }) => recorder.stop(),
  pause: ({ recorder }) => recorder.pause(),
  "resume succeeded": async ({ recorder }) => {
    await recorder.resume();
  },
  "resume failed": async ({ world, recorder }) => {
    world.audio().prepareResumeResult = () => Promise.reject(new Error("track dead"));
    await recorder.resume();
  },
  "done confirming completion": ({ world }) =>
    world.connection().serverSends({ type: "done", recording_id: "rec-1", status: "done" }),
  "no audio for 5 seconds": async () => {
    await vi.advanceTimersByTimeAsync(5000);
  },
  "reconnect window expired": ({ world }) =>
    world.connection().options.onConnectionLost?.("RECORDING_ERROR:501"),
  superseded: ({ world }) =>
    world.connection().serverSends({ type: "superseded", live_session_id: "ls-2" }),
  "microphone change failed": async ({ world, recorder }) => {
    world.audio().changeResult = () => Promise.reject(new Error("NotReadableError"));
    await recorder.changeMicrophone("dev-2", "USB mic", "input_only").catch(() => undefined);
  },
};

describe("recorder transitions", () => {
  // Proves every row of the session's transition table through the public operations.
  it.each<[RecorderState, string, RecorderState, string | null]>([
    ["idle", "start", "connecting", null],
    ["connecting", "ready frame", "recording", null],
    ["connecting", "ready frame saying paused", "paused", null],
    ["connecting", "handshake failure", "idle", "WebSocket closed before handshake (code 1006)."],
    ["connecting", "stop", "done", null],
    ["recording", "pause", "paused", null],
    ["paused", "resume succeeded", "recording", null],
    ["paused", "resume failed", "paused", "RECORDING_ERROR:532"],
    ["recording", "stop", "finalizing", null],
    ["paused", "stop", "finalizing", null],
    ["recording", "done confirming completion", "done", null],
    ["paused", "done confirming completion", "done", null],
    ["finalizing", "done confirming completion", "done", null],
    ["recording", "no audio for 5 seconds", "done", "RECORDING_ERROR:532"],
    ["recording", "reconnect window expired", "done", "RECORDING_ERROR:501"],
    ["paused", "reconnect window expired", "done", "RECORDING_ERROR:501"],
    ["finalizing", "reconnect window expired", "done", "RECORDING_ERROR:501"],
    ["recording", "superseded", "idle", null],
    ["paused", "superseded", "idle", null],
    ["finalizing", "superseded", "idle", null],
    ["recording", "microphone change failed", "paused", null],
  ])("%s + %s → %s", async (from, event, to, error) => {
    const setup = await reach(from);
    await events[event]!(setup);
    expect(setup.recorder.snapshot.state).toBe(to);
    expect(setup.recorder.snapshot.error).toBe(error);
  });

  // Proves operations that the table does not allow leave the state alone.
  it.each<[RecorderState, string]>([
    ["idle", "pause"],
    ["connecting", "pause"],
    ["recording", "resume succeeded"],
    ["finalizing", "pause"],
    ["finalizing", "resume succeeded"],
  ])("%s ignores %s", async (from, event) => {
    const setup = await reach(from);
    await events[event]!(setup);
    expect(setup.recorder.snapshot.state).toBe(from);
  });
});

describe("start", () => {
  // Proves the client id: reused from this tab for a resume, new for a takeover.
  it.each<[string, boolean, boolean]>([
    ["resume keeps this tab's client id", false, true],
    ["takeover takes a new client id", true, false],
  ])("%s", async (_name, takeover, reused) => {
    sessionStorage.setItem("tavrel.liveClient.rec-1", "client-stored");
    const { world } = await reach("connecting", { resumeRecordingId: "rec-1" }, { takeover });
    const query = world.connection().options.query;
    expect(query.clientId === "client-stored").toBe(reused);
    expect(query.takeover).toBe(takeover);
    expect(world.connection().options.resumeRecordingId).toBe("rec-1");
  });

  // Proves the stream's options come from the recorder's options and the start's context.
  it("connects with the meeting's settings and the start's speech context", async () => {
    const context = { general: [{ key: "topic", value: "Webinar" }] };
    const { world } = await reach(
      "connecting",
      { recordingName: "Weekly", speechLanguages: ["en", "ja"], translationLanguage: "vi" },
      { sttContext: context },
    );
    expect(world.connection().options.query).toMatchObject({
      name: "Weekly",
      speechLanguages: ["en", "ja"],
      translationMode: "one_way",
      translationLanguage: "vi",
      sttContext: context,
      appType: "web",
    });
    expect(world.connection().token).toBe("token-1");
  });

  it("fails with Not authenticated without any token", async () => {
    const setup = makeRecorder();
    setup.world.token = null;
    await setup.recorder.start();
    expect(setup.recorder.snapshot).toMatchObject({ state: "idle", error: "Not authenticated" });
    expect(setup.world.audio().torndown).toBe(true);
    expect(setup.calls.startErrors).toEqual([]);
  });

  // Proves the start-failure rule: capture code, else message, else the fallback text.
  it.each<[string, unknown, string, number[]]>([
    ["capture code", captureFailure(531), "RECORDING_ERROR:531", [531]],
    [
      "message",
      new Error("ASR model server is not reachable"),
      "ASR model server is not reachable",
      [],
    ],
    ["server code in the message", new Error("RECORDING_ERROR:601"), "RECORDING_ERROR:601", []],
    ["nothing", new Error(""), "Could not start recording", []],
  ])("a failed handshake with %s", async (_name, failure, error, startErrors) => {
    const setup = await reach("connecting", { resumeRecordingId: "rec-9" });
    setup.world.connection().refuse(failure);
    await setup.started;
    expect(setup.recorder.snapshot).toMatchObject({ state: "idle", error, recordingId: null });
    expect(setup.calls.startErrors).toEqual(startErrors);
    expect(setup.world.connection().closed).toBe(true);
    expect(setup.world.audio().torndown).toBe(true);
    const report = setup.world.reports.at(-1)!;
    expect(report.id).toBe("rec-9");
    expect(report.body).toMatchObject({ result: "error" });
    expect("error_code" in report.body).toBe(startErrors.length > 0);
  });

  it("fails with the capture code when the microphone cannot open", async () => {
    const setup = makeRecorder({ resumeRecordingId: "rec-9" });
    setup.world.openAudio = () => Promise.reject(captureFailure(530));
    await setup.recorder.start();
    expect(setup.recorder.snapshot).toMatchObject({ state: "idle", error: "RECORDING_ERROR:530" });
    expect(setup.calls.startErrors).toEqual([530]);
    expect(setup.world.clientErrors).toEqual([{ id: "rec-9", code: 530 }]);
  });

  // Proves a failed start reaches the backend only with a capture code and a meeting to fail, and
  // that a backend which cannot be reached leaves the page's error as it is.
  it.each<[string, unknown, string | null, Array<{ id: string; code: number }>]>([
    ["a capture code", captureFailure(534), "rec-9", [{ id: "rec-9", code: 534 }]],
    ["a capture code and no meeting yet", captureFailure(534), null, []],
    ["a message only", new Error("NotAllowedError"), "rec-9", []],
  ])("tells the backend of a failed start with %s", async (_name, failure, id, reported) => {
    const setup = makeRecorder({ resumeRecordingId: id });
    setup.world.clientErrorReply = () => Promise.reject(new Error("offline"));
    setup.world.openAudio = () => Promise.reject(failure);
    await setup.recorder.start();
    await settle();
    expect(setup.world.clientErrors).toEqual(reported);
    expect(setup.recorder.snapshot.state).toBe("idle");
  });

  // Proves a failing page step is rethrown to the page with the capture torn down.
  it("rethrows a failure of beforeConnect", async () => {
    const setup = makeRecorder();
    const failure = { response: { data: { detail: "no" } } };
    await expect(
      setup.recorder.start({ beforeConnect: () => Promise.reject(failure) }),
    ).rejects.toBe(failure);
    expect(setup.recorder.snapshot.state).toBe("idle");
    expect(setup.world.audio().torndown).toBe(true);
  });

  // Proves a stop during the page step cancels the start: no socket is ever opened.
  it("stops quietly when cancelled during beforeConnect", async () => {
    const setup = makeRecorder();
    let seen: AbortSignal | null = null;
    const started = setup.recorder.start({
      beforeConnect: (signal) => {
        seen = signal;
        return new Promise<void>((resolve) => signal.addEventListener("abort", () => resolve()));
      },
    });
    await settle();
    setup.recorder.stop();
    await started;
    expect(seen!.aborted).toBe(true);
    expect(setup.recorder.snapshot).toMatchObject({ state: "done", error: null });
    expect(setup.world.connectionCount()).toBe(0);
    expect(setup.world.audio().torndown).toBe(true);
  });

  // Proves the creation form's stream is offered to the first start only.
  it("offers the initial stream to one start only", async () => {
    const stream = { id: "form-stream" } as unknown as MediaStream;
    const setup = await reach("recording", { initialAudioStream: stream });
    expect(setup.world.audio().options.initialStream).toBe(stream);
    setup.world.connection().serverSends({ type: "superseded" });
    setup.recorder.setOptions({ projectId: "p1", initialAudioStream: stream });
    void setup.recorder.start();
    await settle();
    expect(setup.world.audio().options.initialStream).toBeNull();
  });

  // Proves where the trace goes: the resumed recording before the ready frame, then the confirmed one.
  it.each<[string, string | null, string[]]>([
    ["a resume", "rec-0", ["rec-0", "rec-1"]],
    ["a fresh start", null, ["rec-1"]],
  ])("addresses the capture trace of %s", async (_name, resumeRecordingId, targets) => {
    const setup = await reach("recording", { resumeRecordingId });
    await settle();
    const sentTo = [...new Set(setup.world.traces.map((trace) => trace.id))];
    expect(sentTo).toEqual(targets);
    const steps = setup.world.traces.flatMap((trace) => trace.batch.steps);
    expect(steps.every((step) => /^\d{4}_\d\d_\d\d \d\d:\d\d:\d\d - /.test(step))).toBe(true);
    expect(steps.some((step) => step.endsWith(" - Bắt đầu truyền âm thanh"))).toBe(true);
  });

  it("ignores a second start while one runs", async () => {
    const setup = await reach("connecting");
    const first = setup.world.connection();
    await setup.recorder.start();
    expect(setup.world.connection()).toBe(first);
  });

  // Proves the ready frame's effects: storage keys, owner presence, report, reconnect window.
  it("remembers the session and announces the owner on the ready frame", async () => {
    const setup = await reach("recording");
    expect(sessionStorage.getItem("tavrel.liveSession.rec-1")).toBe("ls-1");
    expect(sessionStorage.getItem("tavrel.liveClient.rec-1")).toBe(
      setup.world.connection().options.query.clientId,
    );
    expect(setup.calls.roomEvents).toContainEqual({
      type: "owner_connection",
      recording_id: "rec-1",
      live_owner_connected: true,
    });
    expect(setup.world.reports[0]).toMatchObject({
      id: "rec-1",
      body: { live_session_id: "ls-1", resumed: false },
    });
    expect(setup.recorder.snapshot.recordingId).toBe("rec-1");
    expect(setup.world.audio().calls).toEqual([
      "diagnose:socket_connected",
      "startStream",
      "startMeter",
    ]);
  });

  it("starts paused when the server says so and tells it", async () => {
    const setup = await reach("connecting");
    setup.world.connection().acceptReady({ paused: true });
    await setup.started;
    expect(setup.world.connection().frameTypes()).toEqual(["pause"]);
  });

  // Proves resume tracing sends the two probes, the second after the measurement.
  it("sends both capture probes when the server asks to trace", async () => {
    const setup = await reach("connecting");
    setup.world.connection().acceptReady({ resume_trace: true });
    await setup.started;
    await settle();
    expect(setup.world.connection().sent).toEqual([
      { type: "capture_probe", message: "sources" },
      { type: "capture_probe", message: "peaks" },
    ]);
  });
});

describe("stop and done", () => {
  // Proves a stop before the ready frame sends nothing at all.
  it("sends nothing when stopped before the ready frame", async () => {
    const setup = await reach("connecting");
    setup.recorder.stop();
    setup.world.connection().acceptReady();
    await setup.started;
    expect(setup.world.connection().sent).toEqual([]);
    expect(setup.world.connection().closed).toBe(true);
    expect(setup.recorder.snapshot).toMatchObject({ state: "done", error: null });
  });

  // Proves the queued audio leaves before "stop", and the capture ends at once.
  it("flushes the audio, sends stop and tears the capture down", async () => {
    const setup = await reach("recording");
    setup.recorder.stop();
    const connection = setup.world.connection();
    expect(connection.frameTypes()).toEqual(["audio", "stop"]);
    expect(connection.keepAlive).toBe(false);
    expect(setup.world.audio().torndown).toBe(true);
    expect(setup.recorder.snapshot.state).toBe("finalizing");
  });

  it("ends on a confirming done frame", async () => {
    const setup = await reach("finalizing");
    setup.world.connection().serverSends({
      type: "done",
      recording_id: "rec-1",
      status: "done",
      auto_finalized_reason: "user_stop",
    });
    expect(setup.recorder.snapshot).toMatchObject({
      state: "done",
      error: null,
      recordingId: null,
    });
    expect(setup.calls.done).toEqual([["rec-1", "user_stop"]]);
    expect(sessionStorage.getItem("tavrel.liveSession.rec-1")).toBeNull();
    expect(sessionStorage.getItem("tavrel.liveClient.rec-1")).toBeNull();
    expect(setup.world.stoppedPlayback).toBe(1);
  });

  // Proves a done frame that does not confirm completion keeps the session waiting.
  it.each<[string, ServerFrame]>([
    ["status still live", { type: "done", recording_id: "rec-1", status: "uploading" }],
    ["no status", { type: "done", recording_id: "rec-1" }],
    ["no recording id", { type: "done", status: "done" }],
  ])("stays finalizing on a done frame with %s", async (_name, frame) => {
    const setup = await reach("finalizing");
    setup.world.connection().serverSends(frame);
    expect(setup.recorder.snapshot).toMatchObject({
      state: "finalizing",
      error: "Recording finalization was not confirmed by the server.",
    });
    expect(setup.calls.stopErrors).toEqual([
      "Recording finalization was not confirmed by the server.",
    ]);
    expect(setup.calls.done).toEqual([]);
  });

  it("ends normally and shows the code of a done frame with error 514", async () => {
    const setup = await reach("finalizing");
    setup.world
      .connection()
      .serverSends({ type: "done", recording_id: "rec-1", status: "done", error_code: 514 });
    expect(setup.recorder.snapshot).toMatchObject({ state: "done", error: "RECORDING_ERROR:514" });
    expect(setup.calls.done).toEqual([["rec-1", null]]);
  });

  // Proves an error frame only calls onStopError once a stop was asked for.
  it.each<[RecorderState, string[]]>([
    ["recording", []],
    ["finalizing", ["RECORDING_ERROR:513"]],
  ])("an error frame while %s", async (state, stopErrors) => {
    const setup = await reach(state);
    setup.world.connection().serverSends({ type: "error", error_code: 513 });
    expect(setup.recorder.snapshot).toMatchObject({ state, error: "RECORDING_ERROR:513" });
    expect(setup.calls.stopErrors).toEqual(stopErrors);
  });

  it("clears the storage and tells the page when superseded", async () => {
    const setup = await reach("recording");
    setup.world.connection().serverSends({ type: "superseded" });
    expect(sessionStorage.getItem("tavrel.liveSession.rec-1")).toBeNull();
    expect(sessionStorage.getItem("tavrel.liveClient.rec-1")).toBeNull();
    expect(setup.calls.superseded).toEqual(["rec-1"]);
    expect(setup.world.connection().closed).toBe(true);
    expect(setup.world.audio().torndown).toBe(true);
  });

  // Proves the 5-second audio watchdog ends the meeting with code 532 and tells the server.
  it("ends with 532 when no audio frame leaves within 5 seconds", async () => {
    const setup = await reach("recording");
    await vi.advanceTimersByTimeAsync(4999);
    expect(setup.recorder.snapshot.state).toBe("recording");
    await vi.advanceTimersByTimeAsync(1);
    expect(setup.world.connection().frameTypes()).toEqual(["stop"]);
    expect(setup.calls.startErrors).toEqual([532]);
    expect(setup.world.reports.at(-1)!.body).toMatchObject({
      result: "error",
      error_code: 532,
      audio: { audio_frames_processed: 3 },
    });
    expect(setup.world.audio().torndown).toBe(true);
  });

  // Proves the backend hears of the failure before "stop": a stop first would file the meeting as
  // done, so the meeting would read "Completed" beside the error.
  it.each<[string, () => Promise<unknown>]>([
    ["takes the failure", async () => ({ status: "error" })],
    ["cannot be reached", () => Promise.reject(new Error("offline"))],
  ])("after 532, sends stop only once the backend %s", async (_name, reply) => {
    const setup = await reach("recording", { resumeRecordingId: "rec-1" });
    let answer!: (value?: unknown) => void;
    setup.world.clientErrorReply = () =>
      new Promise((resolve) => {
        answer = resolve;
      }).then(reply);
    await vi.advanceTimersByTimeAsync(5000);
    expect(setup.world.clientErrors).toEqual([{ id: "rec-1", code: 532 }]);
    expect(setup.calls.startErrors).toEqual([532]);
    expect(setup.recorder.snapshot).toMatchObject({ state: "done", error: "RECORDING_ERROR:532" });
    expect(setup.world.connection().frameTypes()).toEqual([]);
    answer();
    await settle();
    expect(setup.world.connection().frameTypes()).toEqual(["stop"]);
    expect(setup.world.connection().closed).toBe(true);
  });

  // Proves the socket given up after 532 tells the page nothing more: the service's own end of
  // the failed meeting is not taken for a completed one.
  it("ignores the socket's done frame after 532", async () => {
    const setup = await reach("recording");
    setup.world.clientErrorReply = () => new Promise(() => undefined);
    await vi.advanceTimersByTimeAsync(5000);
    setup.world.connection().serverSends({ type: "done", recording_id: "rec-1", status: "error" });
    expect(setup.calls.done).toEqual([]);
    expect(setup.recorder.snapshot).toMatchObject({ state: "done", error: "RECORDING_ERROR:532" });
  });

  // Proves a provider reconnect at the start never ends the meeting: audio is held, not missing.
  it("waits for a provider that reconnects for a minute at the start", async () => {
    const setup = await reach("recording");
    const connection = setup.world.connection();
    connection.serverSends({ type: "provider_reconnecting", attempt: 1 });
    setup.world.audio().holdFrames(3);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(setup.recorder.snapshot).toMatchObject({
      state: "recording",
      providerReconnecting: true,
    });
    connection.serverSends({ type: "provider_reconnected" });
    // The held audio leaves as one message, which also shows the audio runs.
    expect(connection.audioBytes).toEqual([3 * 1920]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(setup.recorder.snapshot).toMatchObject({
      state: "recording",
      providerReconnecting: false,
    });
    expect(setup.calls.startErrors).toEqual([]);
  });

  // Proves the wait counts again, whole, once the provider is back without any audio.
  it("ends with 532 five seconds after the provider is back when no audio came", async () => {
    const setup = await reach("recording");
    const connection = setup.world.connection();
    await vi.advanceTimersByTimeAsync(4000);
    connection.serverSends({ type: "provider_reconnecting", attempt: 1 });
    await vi.advanceTimersByTimeAsync(30_000);
    connection.serverSends({ type: "provider_reconnected" });
    await vi.advanceTimersByTimeAsync(4999);
    expect(setup.recorder.snapshot.state).toBe("recording");
    await vi.advanceTimersByTimeAsync(1);
    expect(setup.recorder.snapshot).toMatchObject({ state: "done", error: "RECORDING_ERROR:532" });
  });

  it("keeps recording once a first audio frame left", async () => {
    const setup = await reach("recording");
    expect(setup.world.audio().sendFrame()).toBe(true);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(setup.recorder.snapshot.state).toBe("recording");
  });
});

describe("pause and resume", () => {
  it("sends pause and resume and freezes the meter", async () => {
    const setup = await reach("recording");
    setup.recorder.pause();
    expect(setup.recorder.snapshot.audioLevels.every((level) => level === 0)).toBe(true);
    await setup.recorder.resume();
    expect(setup.world.connection().frameTypes()).toEqual(["pause", "resume"]);
    expect(setup.recorder.snapshot.audioLevels[0]).toBe(0.5);
  });

  // Proves the resume failure's code: the capture's, else 532.
  it.each<[string, unknown, string]>([
    ["a capture code", captureFailure(535), "RECORDING_ERROR:535"],
    ["no code", new Error("odd"), "RECORDING_ERROR:532"],
  ])("a failed resume with %s stays paused", async (_name, failure, error) => {
    const setup = await reach("paused");
    setup.world.audio().prepareResumeResult = () => Promise.reject(failure);
    await setup.recorder.resume();
    expect(setup.recorder.snapshot).toMatchObject({ state: "paused", error });
    expect(setup.world.connection().frameTypes()).toEqual(["pause"]);
  });

  it("runs one resume at a time", async () => {
    const setup = await reach("paused");
    let release!: () => void;
    setup.world.audio().prepareResumeResult = () => new Promise<void>((r) => (release = r));
    const first = setup.recorder.resume();
    const second = setup.recorder.resume();
    release();
    await Promise.all([first, second]);
    expect(setup.world.audio().calls.filter((c) => c === "prepareResume")).toHaveLength(1);
    expect(setup.world.connection().frameTypes()).toEqual(["pause", "resume"]);
  });

  it("does not resume once a stop was asked for during the preparation", async () => {
    const setup = await reach("paused");
    let release!: () => void;
    setup.world.audio().prepareResumeResult = () => new Promise<void>((r) => (release = r));
    const resumed = setup.recorder.resume();
    setup.recorder.stop();
    release();
    await resumed;
    expect(setup.recorder.snapshot.state).toBe("finalizing");
    expect(setup.world.connection().frameTypes()).toEqual(["pause", "audio", "stop"]);
  });
});

describe("elapsed time", () => {
  // Proves counting from the server's duration, freezing on pause, and recording_state.
  it("counts from the ready duration and freezes while paused", async () => {
    const setup = await reach("connecting", { initialElapsedSeconds: 7 });
    expect(setup.recorder.snapshot.elapsedSeconds).toBe(7);
    setup.world.connection().acceptReady({ duration: 100 });
    await setup.started;
    setup.world.audio().sendFrame();
    await vi.advanceTimersByTimeAsync(3000);
    expect(setup.recorder.snapshot.elapsedSeconds).toBe(103);
    setup.recorder.pause();
    await vi.advanceTimersByTimeAsync(5000);
    expect(setup.recorder.snapshot.elapsedSeconds).toBe(103);
    await setup.recorder.resume();
    await vi.advanceTimersByTimeAsync(2000);
    expect(setup.recorder.snapshot.elapsedSeconds).toBe(105);
  });

  it.each<[string, ServerFrame, number]>([
    [
      "recording restarts from its duration",
      { type: "recording_state", state: "recording", duration: 50 },
      52,
    ],
    [
      "paused stops at its duration",
      { type: "recording_state", state: "paused", duration: 50 },
      50,
    ],
  ])("recording_state: %s", async (_name, frame, seconds) => {
    const setup = await reach("recording");
    setup.world.audio().sendFrame();
    await vi.advanceTimersByTimeAsync(4000);
    setup.world.connection().serverSends(frame);
    await vi.advanceTimersByTimeAsync(2000);
    expect(setup.recorder.snapshot.elapsedSeconds).toBe(seconds);
  });
});

describe("reconnects", () => {
  // Proves what follows a successful reconnect, by the session's situation.
  it.each<[string, (setup: Setup) => void, boolean, string[]]>([
    ["recording", () => undefined, false, []],
    ["paused", ({ recorder }) => recorder.pause(), false, ["pause"]],
    ["ready says paused", () => undefined, true, ["resume"]],
    ["stop pending", ({ recorder }) => recorder.stop(), false, ["stop"]],
    [
      "after a source change",
      ({ world }) => world.audio().hooks.onSourceChanged("gen-1"),
      false,
      ["audio_source_changed"],
    ],
  ])("%s", async (_name, before, readyPaused, after) => {
    const setup = await reach("recording");
    setup.world.audio().sendFrame();
    before(setup);
    const connection = setup.world.connection();
    connection.drop();
    const sentBefore = connection.sent.length;
    await connection.reconnect({ paused: readyPaused });
    expect(connection.frameTypes().slice(sentBefore)).toEqual(after);
  });

  it("reports the loss and the return of the socket", async () => {
    const setup = await reach("recording");
    setup.world.connection().drop({ code: 1006, wasClean: false });
    await setup.world.connection().reconnect();
    const bodies = setup.world.reports.map((report) => report.body);
    expect(bodies[1]).toMatchObject({
      result: "disconnected",
      disconnect: { close_code: 1006, was_clean: false },
    });
    expect(bodies[2]).toMatchObject({ result: "started", resumed: true });
    expect(bodies[2]!.attempt_id).not.toBe(bodies[0]!.attempt_id);
    expect(setup.calls.roomEvents.map((e) => e.live_owner_connected)).toEqual([true, false, true]);
  });

  // Proves a recording the backend already ended finishes the session without a new socket.
  it("ends with onDone when the backend says the recording is done", async () => {
    const setup = await reach("recording");
    setup.world.recordingStatus = { status: "error", error_code: 513 };
    setup.world.connection().drop();
    await setup.world.connection().reconnect();
    expect(setup.recorder.snapshot).toMatchObject({ state: "done", error: "RECORDING_ERROR:513" });
    expect(setup.calls.done).toEqual([["rec-1", null]]);
  });
});

describe("commands", () => {
  it("sends room commands only once the recording is known", async () => {
    const setup = await reach("connecting");
    const note = { type: "note_create", content: "x", elapsed_seconds: 3 } as const;
    expect(setup.recorder.sendRoomCommand(note)).toBe(false);
    setup.world.connection().acceptReady();
    await setup.started;
    expect(setup.recorder.sendRoomCommand(note)).toBe(true);
    expect(setup.world.connection().sent).toContainEqual(note);
  });

  // Proves the reconfigure frame: unset languages null, optional fields only when given.
  it("flushes audio and sends the new settings", async () => {
    const setup = await reach("recording");
    setup.recorder.reconfigure({
      translationLanguage: "ja",
      deepTranslation: true,
      sttContext: null,
    });
    expect(setup.world.connection().sent).toEqual([
      "audio",
      {
        type: "reconfigure",
        translation_mode: "one_way",
        translation_language: "ja",
        translation_language_a: null,
        translation_language_b: null,
        speech_languages: [],
        deep_translation: true,
        stt_context: null,
      },
    ]);
  });

  it("hands a microphone change to the audio and answers its label", async () => {
    const setup = await reach("recording");
    await expect(setup.recorder.changeMicrophone("d2", "USB mic", "input_only")).resolves.toBe(
      "USB mic",
    );
    expect(setup.world.audio().calls).toContain("changeMicrophone:USB mic");
    expect(setup.recorder.snapshot.state).toBe("recording");
  });

  it("leaving the page closes the socket without a reconnect", async () => {
    const setup = await reach("recording");
    setup.recorder.leavePage();
    expect(setup.world.connection().closed).toBe(true);
    expect(setup.world.audio().torndown).toBe(true);
  });
});
