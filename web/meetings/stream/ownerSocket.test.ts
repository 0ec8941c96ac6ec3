import { describe, expect, it, vi } from "vitest";
import type { ClientFrame, DoneFrame, LiveTranscript, ServerFrame } from "@/api/speech";
import { streamUrls } from "@/api/stream";
import { OwnerSocket, type AudioHealth, type OwnerSocketOptions } from "./ownerSocket";
import { FakeSocketFactory } from "./testing/fakeWebSocket";
import { fakeClockEachTest } from "./testing/fakeClock";

const READY = {
  type: "ready",
  recording_id: "r1",
  live_session_id: "s1",
  attached: false,
  paused: false,
  duration: 0,
  segments: [{ id: "old", text: "before", start: 0, end: 1 }],
};

/** An owner socket over fake browser sockets; every callback is recorded in `events`. */
function setUp(extra: Partial<OwnerSocketOptions> = {}) {
  const factory = new FakeSocketFactory();
  const events: Array<[string, unknown]> = [];
  const transcripts: LiveTranscript[] = [];
  let tokens = 0;
  const owner = new OwnerSocket({
    projectId: "p1",
    query: { name: "Sync", clientId: "tab-1", appType: "web", appVersion: "1.0.9", takeover: true },
    getToken: async () => `fresh-${++tokens}`,
    urls: (path) => streamUrls(path, { streamOrigin: "https://speech.example/", pageHostname: "" }),
    createSocket: factory.create,
    pageEvents: null,
    onReady: (ready, reconnected) =>
      events.push(["ready", { id: ready.recording_id, reconnected }]),
    onTranscript: (transcript) => transcripts.push(transcript),
    onSegment: (segment) => events.push(["segment", segment.id]),
    onRecordingState: (frame) => events.push(["recording_state", frame.state]),
    onProviderReconnecting: (flag) => events.push(["provider", flag]),
    onDone: (frame) => events.push(["done", frame.status]),
    onError: (message) => events.push(["error", message]),
    onSuperseded: (frame) => events.push(["superseded", frame?.live_session_id ?? null]),
    onRoomEvent: (frame) => events.push(["room", frame]),
    onDisconnected: (info) => events.push(["disconnected", info]),
    onConnectionLost: (error) => events.push(["lost", error]),
    ...extra,
  });
  const last = () => transcripts.at(-1) ?? { finals: [], partials: [] };
  return { factory, events, owner, last };
}

async function connected(extra: Partial<OwnerSocketOptions> = {}, ready: object = READY) {
  const setup = setUp(extra);
  const connecting = setup.owner.connect("tok");
  setup.factory.last.open();
  setup.factory.last.receive(ready);
  await connecting;
  setup.events.length = 0;
  return setup;
}

const texts = (transcript: LiveTranscript) => ({
  finals: transcript.finals.map((s) => s.text),
  partials: transcript.partials.map((s) => s.text),
});

fakeClockEachTest();

describe("OwnerSocket connect", () => {
  it("opens the live path with the query and applies the ready frame", async () => {
    const { factory, events, owner, last } = setUp();
    const connecting = owner.connect("tok");
    expect(factory.last.url).toBe(
      "wss://speech.example/api/v1/ws/live/p1?token=tok&name=Sync&client_id=tab-1&app_type=web&app_version=1.0.9&pause_aware=1&takeover=1",
    );
    factory.last.open();
    factory.last.receive(READY);
    await expect(connecting).resolves.toMatchObject({ recording_id: "r1" });
    expect([owner.recordingId, owner.liveSessionId, owner.isOpen()]).toEqual(["r1", "s1", true]);
    expect(texts(last())).toEqual({ finals: ["before"], partials: [] });
    expect(events).toEqual([["ready", { id: "r1", reconnected: false }]]);
    owner.close();
  });

  it("asks to attach to the recording to resume", async () => {
    const { factory, owner } = setUp({ resumeRecordingId: "r0" });
    void owner.connect("tok").catch(() => undefined);
    expect(new URL(factory.last.url).searchParams.get("resume_recording_id")).toBe("r0");
    expect(owner.recordingId).toBeNull();
    owner.close();
  });

  it("rejects with the handshake's message and reports an expired token", async () => {
    const { factory, owner } = setUp();
    const connecting = owner.connect("tok");
    factory.last.serverClose(4001);
    await expect(connecting).rejects.toThrow(
      /^Authentication failed — token expired, please refresh the page\. Tried: wss:/,
    );
  });

  it("connects only once", async () => {
    const { owner } = await connected();
    await expect(owner.connect("tok")).rejects.toThrow("already connected");
    owner.close();
  });
});

describe("OwnerSocket frames", () => {
  it.each<[string, ServerFrame[], Array<[string, unknown]>]>([
    [
      "drops frames of another recording or live session",
      [
        { type: "recording_state", state: "paused", recording_id: "r2" },
        { type: "recording_state", state: "paused", live_session_id: "s0" },
        { type: "recording_state", state: "recording", recording_id: "r1", live_session_id: "s1" },
      ],
      [["recording_state", "recording"]],
    ],
    [
      "passes room events on unchanged",
      [
        { type: "participants", participants: [] },
        { type: "conversation_message", text: "hi" },
        { type: "owner_connection", live_owner_connected: true },
      ],
      [
        ["room", { type: "participants", participants: [] }],
        ["room", { type: "conversation_message", text: "hi" }],
        ["room", { type: "owner_connection", live_owner_connected: true }],
      ],
    ],
    [
      "consumes pong, auth_refreshed and text that is not JSON",
      [{ type: "pong" }, { type: "auth_refreshed" }],
      [],
    ],
    [
      "turns the provider flag on and off",
      [
        { type: "provider_reconnecting", attempt: 1 },
        { type: "provider_reconnecting", attempt: 2 },
        { type: "provider_reconnected" },
      ],
      [
        ["provider", true],
        ["provider", false],
      ],
    ],
    [
      "clears the provider flag on error",
      [{ type: "provider_reconnecting" }, { type: "error", error_code: 511 }],
      [
        ["provider", true],
        ["provider", false],
        ["error", "RECORDING_ERROR:511"],
      ],
    ],
    [
      "shows an unconfirmed done as an error and keeps the session",
      [{ type: "done", recording_id: "r1", status: "uploading" }],
      [["error", "Recording finalization was not confirmed by the server."]],
    ],
    [
      "feeds every segment to spoken translation",
      [
        { type: "partial_segment", id: "a", text: "he" },
        { type: "segment", id: "a", text: "hello" },
      ],
      [
        ["segment", "a"],
        ["segment", "a"],
      ],
    ],
    [
      "shows warnings that matter only",
      [
        { type: "warning", message: "slow" },
        { type: "warning", message: "Recognition unavailable for ja" },
      ],
      [["error", "Recognition unavailable for ja"]],
    ],
  ])("%s", async (_name, frames, expected) => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { factory, events, owner } = await connected();
    factory.last.receive("{broken");
    for (const frame of frames) factory.last.receive(frame);
    expect(events).toEqual(expected);
    expect(owner.isOpen()).toBe(true);
    owner.close();
  });

  it("writes warnings to the console", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { factory, owner } = await connected();
    factory.last.receive({ type: "warning", message: "slow" });
    expect(warn).toHaveBeenCalledWith("[Tavrel WS]", "slow");
    owner.close();
  });

  it("merges segments and drops a partial after 30 quiet seconds", async () => {
    const { factory, owner, last } = await connected();
    factory.last.receive({ type: "segment", id: "b", text: "one" });
    factory.last.receive({ type: "partial_segment", id: "c", text: "tw" });
    expect(texts(last())).toEqual({ finals: ["before", "one"], partials: ["tw"] });
    await vi.advanceTimersByTimeAsync(29_999);
    expect(texts(last()).partials).toEqual(["tw"]);
    await vi.advanceTimersByTimeAsync(1);
    expect(texts(last()).partials).toEqual([]);
    factory.last.receive({ type: "partial_segment", id: "d", text: "x" });
    owner.clearPartials();
    expect(owner.transcript.partials).toEqual([]);
    owner.close();
  });

  it("ends on a confirmed done and does not reconnect after the server closes", async () => {
    const { factory, events, owner } = await connected();
    factory.last.receive({ type: "provider_reconnecting" });
    factory.last.receive({ type: "done", recording_id: "r1", status: "done", duration: 9 });
    factory.last.serverClose(1000);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(events).toEqual([
      ["provider", true],
      ["provider", false],
      ["done", "done"],
    ]);
    expect(factory.sockets).toHaveLength(1);
    expect(owner.isOpen()).toBe(false);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("gives way to another tab on superseded", async () => {
    const { factory, events, owner } = await connected();
    factory.last.receive({ type: "superseded", recording_id: "r1", live_session_id: "s1" });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(events).toEqual([["superseded", "s1"]]);
    expect(factory.last.closedByClient).not.toBeNull();
    expect(factory.sockets).toHaveLength(1);
    expect(owner.isOpen()).toBe(false);
  });
});

describe("OwnerSocket sending", () => {
  it("counts audio on this socket and reports it with pings and before a stop", async () => {
    const { factory, owner } = await connected();
    const socket = factory.last;
    expect(owner.send(new Int16Array(960))).toBe(true);
    expect(owner.send(new ArrayBuffer(100))).toBe(true);
    await vi.advanceTimersByTimeAsync(15_000);
    socket.receive({ type: "pong" });
    expect(owner.send({ type: "stop" })).toBe(true);
    expect(
      socket.sent.filter((item) => item instanceof ArrayBuffer || ArrayBuffer.isView(item)),
    ).toHaveLength(2);
    expect(socket.frames).toEqual([
      { type: "ping" },
      { type: "audio_stats", frames: 2, bytes: 2020 },
      { type: "audio_stats", frames: 2, bytes: 2020 },
      { type: "stop" },
    ]);
    owner.close();
  });

  it("refreshes the token over the socket every 600 seconds", async () => {
    const { factory, owner } = await connected();
    const socket = factory.last;
    socket.answersPings = true;
    await vi.advanceTimersByTimeAsync(600_000);
    expect(factory.sockets).toHaveLength(1);
    expect(socket.frames.filter((frame) => frame.type === "auth_refresh")).toEqual([
      { type: "auth_refresh", token: "fresh-1" },
    ]);
    owner.close();
  });

  it("stops pinging and refreshing when asked while a stop waits", async () => {
    const { factory, owner } = await connected();
    owner.stopKeepAlive();
    await vi.advanceTimersByTimeAsync(600_000);
    expect(factory.last.frames).toEqual([]);
    owner.close();
  });

  it("sends nothing once closed", async () => {
    const { factory, owner } = await connected();
    owner.close();
    expect(owner.send({ type: "pause" })).toBe(false);
    expect(owner.send(new ArrayBuffer(4))).toBe(false);
    expect(factory.last.closedByClient).toEqual({ code: 1000, reason: undefined });
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("OwnerSocket reconnect", () => {
  const afterReconnect: ClientFrame[] = [
    { type: "audio_source_changed", generation: "g1" },
    { type: "stop" },
  ];

  it.each([
    ["a network loss", 1006],
    ["an expired token after the handshake", 4001],
  ])("reconnects after %s with the confirmed recording and resends frames", async (_name, code) => {
    const beforeReconnect = vi.fn(async () => null);
    const { factory, events, owner, last } = await connected({
      beforeReconnect,
      framesAfterReconnect: () => afterReconnect,
    });
    factory.last.receive({ type: "partial_segment", id: "p", text: "hal" });
    factory.last.receive({ type: "provider_reconnecting" });
    events.length = 0;
    factory.last.serverClose(code);
    expect(texts(last()).partials).toEqual([]);
    expect(events).toEqual([
      ["provider", false],
      ["room", { type: "owner_connection", recording_id: "r1", live_owner_connected: false }],
      ["disconnected", { code, wasClean: code !== 1006 }],
    ]);
    await vi.advanceTimersByTimeAsync(499);
    expect(beforeReconnect).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    const second = factory.last;
    const query = new URL(second.url).searchParams;
    expect([
      query.get("token"),
      query.get("resume_recording_id"),
      query.get("client_id"),
      query.get("takeover"),
    ]).toEqual(["fresh-1", "r1", "tab-1", null]);
    second.open();
    second.receive({ ...READY, live_session_id: "s2", segments: [] });
    await vi.advanceTimersByTimeAsync(0);
    expect(events.slice(3)).toEqual([
      ["ready", { id: "r1", reconnected: true }],
      ["room", { type: "owner_connection", recording_id: "r1", live_owner_connected: true }],
    ]);
    expect(second.frames).toEqual([
      { type: "audio_source_changed", generation: "g1" },
      { type: "audio_stats", frames: 0, bytes: 0 },
      { type: "stop" },
    ]);
    expect(owner.liveSessionId).toBe("s2");
    // Frames of the old live session are dropped from now on.
    second.receive({ type: "recording_state", state: "paused", live_session_id: "s1" });
    expect(events).toHaveLength(5);
    owner.close();
  });

  it("ends with the recording's own done frame without opening a socket", async () => {
    const done: DoneFrame = {
      type: "done",
      recording_id: "r1",
      status: "done",
      auto_finalized_reason: "owner_disconnected",
    };
    const { factory, events, owner } = await connected({ beforeReconnect: async () => done });
    factory.last.serverClose(1006);
    await vi.advanceTimersByTimeAsync(500);
    expect(events.at(-1)).toEqual(["done", "done"]);
    expect(factory.sockets).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(factory.sockets).toHaveLength(1);
    expect(owner.isOpen()).toBe(false);
  });

  it("treats a reconnect refused with 602 as superseded", async () => {
    const { factory, events } = await connected();
    factory.last.serverClose(1006);
    await vi.advanceTimersByTimeAsync(500);
    factory.last.open();
    factory.last.receive({ type: "error", error_code: 602 });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(events.at(-1)).toEqual(["superseded", null]);
    expect(factory.sockets).toHaveLength(2);
  });

  it("retries failed attempts until the ready frame's grace runs out", async () => {
    const { factory, events } = await connected({}, { ...READY, reconnect_grace_seconds: 5 });
    factory.last.serverClose(1006);
    for (let i = 0; i < 10; i += 1) {
      await vi.advanceTimersByTimeAsync(500);
      if (factory.last.readyState === factory.last.CONNECTING) factory.last.fail();
    }
    expect(factory.sockets).toHaveLength(1 + 3);
    expect(events.at(-1)).toEqual(["lost", "RECORDING_ERROR:501"]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each<[string, Partial<AudioHealth>, string[]]>([
    [
      "recovers an ended microphone before reconnecting",
      { trackState: "ended" },
      ["microphone track ended"],
    ],
    ["leaves a paused session's ended microphone alone", { trackState: "ended", paused: true }, []],
    ["leaves a live microphone alone", {}, []],
  ])("%s", async (_name, health, expected) => {
    const recovered: string[] = [];
    const audioHealth = (): AudioHealth => ({
      contextState: "running",
      trackState: "live",
      muted: false,
      paused: false,
      ...health,
    });
    const { factory, owner } = await connected({
      audioHealth,
      recoverMicrophone: (reason) => recovered.push(reason),
    });
    factory.last.serverClose(1006);
    await vi.advanceTimersByTimeAsync(500);
    expect(recovered).toEqual(expected);
    owner.close();
  });

  it("gives up at once when no recording was confirmed", async () => {
    const { factory, events } = await connected({}, { ...READY, recording_id: null });
    factory.last.serverClose(1006);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(events).toEqual([["lost", "RECORDING_ERROR:501"]]);
    expect(factory.sockets).toHaveLength(1);
  });

  it("forces a reconnect as a lost socket when the pong does not come", async () => {
    const { factory, events, owner } = await connected();
    const first = factory.last;
    await vi.advanceTimersByTimeAsync(30_000);
    expect(events).toContainEqual(["disconnected", { code: 1006, wasClean: false }]);
    expect(first.closedByClient).not.toBeNull();
    await vi.advanceTimersByTimeAsync(500);
    expect(factory.sockets).toHaveLength(2);
    owner.close();
  });

  it("does not reconnect after the client closed", async () => {
    const { factory, events, owner } = await connected();
    owner.close();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(events).toEqual([]);
    expect(factory.sockets).toHaveLength(1);
  });

  it("stops a reconnect attempt when closed meanwhile", async () => {
    let release: () => void = () => undefined;
    const { factory, owner } = await connected({
      beforeReconnect: () => new Promise((resolve) => (release = () => resolve(null))),
    });
    factory.last.serverClose(1006);
    await vi.advanceTimersByTimeAsync(500);
    owner.close();
    release();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(factory.sockets).toHaveLength(1);
  });
});
