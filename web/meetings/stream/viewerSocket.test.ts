import { describe, expect, it, vi } from "vitest";
import type { ServerFrame } from "@/api/speech";
import { streamUrls } from "@/api/stream";
import { FakeSocketFactory, type FakeWebSocket } from "./testing/fakeWebSocket";
import { ViewerSocket, type AccessDecision, type ViewerSocketOptions } from "./viewerSocket";
import { fakeClockEachTest } from "./testing/fakeClock";

const READY = {
  type: "ready",
  recording_id: "r1",
  live_session_id: "s1",
  segments: [{ id: "a", text: "hello", start: 0, end: 1 }],
  participants: [],
  notes: [
    { id: "n2", elapsed_seconds: 9 },
    { id: "n1", elapsed_seconds: 2 },
  ],
  recording_state: "recording",
  duration: 12,
  live_owner_connected: true,
  scheduled: true,
};

/** A viewer over fake sockets; `local` adds the development address as a second candidate. */
function setUp(extra: Partial<ViewerSocketOptions> = {}, local = false) {
  const factory = new FakeSocketFactory();
  const events: Array<[string, unknown]> = [];
  let tokens = 0;
  const viewer = new ViewerSocket({
    recordingId: "r1",
    getToken: async () => `tok-${++tokens}`,
    checkAccess: async () => "retry",
    urls: (path) =>
      streamUrls(path, {
        streamOrigin: "https://speech.example",
        pageHostname: local ? "localhost" : "app.example",
      }),
    createSocket: factory.create,
    onReady: ({ ready, notes }) =>
      events.push(["ready", { live: ready.live_session_id, notes: notes.map((n) => n.id) }]),
    onTranscript: (t) =>
      events.push([
        "transcript",
        t.finals.map((s) => s.text).concat(t.partials.map((s) => `~${s.text}`)),
      ]),
    onHostState: (host) => events.push(["host", host]),
    onOwnerPresence: (connected) => events.push(["owner", connected]),
    onScheduledStarted: () => events.push(["started", true]),
    onDone: (frame) => events.push(["done", frame.status]),
    onBlocked: () => events.push(["blocked", true]),
    onObserveForbidden: () => events.push(["forbidden", true]),
    onLeave: () => events.push(["leave", true]),
    onRoomEvent: (frame) => events.push(["room", frame.type]),
    ...extra,
  });
  viewer.start();
  return { factory, events, viewer };
}

/** Lets the token promise settle so the socket exists. */
async function flush(): Promise<void> {
  await vi.advanceTimersByTimeAsync(0);
}

async function ready(extra: Partial<ViewerSocketOptions> = {}) {
  const setup = setUp(extra);
  await flush();
  setup.factory.last.open();
  setup.factory.last.receive(READY);
  setup.events.length = 0;
  return setup;
}

fakeClockEachTest();

describe("ViewerSocket connecting", () => {
  it("opens the viewer address and takes the ready frame", async () => {
    const { factory, events, viewer } = setUp({ observe: true });
    await flush();
    expect(factory.last.url).toBe(
      "wss://speech.example/api/v1/ws/recordings/r1/viewer?token=tok-1&observe=1",
    );
    factory.last.open();
    factory.last.receive(READY);
    expect(events).toEqual([
      ["transcript", ["hello"]],
      ["ready", { live: "s1", notes: ["n1", "n2"] }],
      ["host", { state: "recording", duration: 12 }],
      ["owner", true],
    ]);
    void viewer.close();
  });

  it("tries the local address when the first does not open within 8 seconds", async () => {
    const { factory, viewer } = setUp({}, true);
    await flush();
    await vi.advanceTimersByTimeAsync(8_000);
    expect(factory.sockets.map((s) => s.url.split("/api")[0])).toEqual([
      "wss://speech.example",
      "ws://localhost:8002",
    ]);
    expect(factory.sockets[0]?.closedByClient).not.toBeNull();
    void viewer.close();
  });

  it("retries after 1.5, 3, 6 and then 10 seconds while nothing opens", async () => {
    const times: number[] = [];
    const { factory, viewer } = setUp();
    const failEach = async (until: number) => {
      while (Date.now() < until) {
        await vi.advanceTimersByTimeAsync(100);
        const socket = factory.last;
        if (socket.readyState === socket.CONNECTING && !times.includes(Date.now())) {
          times.push(Date.now());
          socket.fail();
        }
      }
    };
    await flush();
    factory.last.fail();
    await failEach(31_000);
    expect(times).toEqual([1500, 4500, 10500, 20500, 30500]);
    void viewer.close();
  });

  it.each<[string, (socket: FakeWebSocket) => void, Array<[string, unknown]>]>([
    [
      "stops on a block while opening",
      (s) => s.serverClose(4003, "participant_blocked"),
      [["blocked", true]],
    ],
    [
      "stops when observing is forbidden while opening",
      (s) => s.serverClose(4013),
      [["forbidden", true]],
    ],
  ])("%s", async (_name, refuse, expected) => {
    const { factory, events } = setUp({}, true);
    await flush();
    refuse(factory.last);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(events).toEqual(expected);
    expect(factory.sockets).toHaveLength(1);
  });
});

describe("ViewerSocket after the open", () => {
  it("closes with 4000 when no ready frame comes within 20 seconds, then retries", async () => {
    const { factory, viewer } = setUp();
    await flush();
    const first = factory.last;
    first.open();
    first.answersPings = true;
    await vi.advanceTimersByTimeAsync(20_000);
    expect(first.closedByClient).toEqual({ code: 4000, reason: "Viewer ready timeout" });
    await vi.advanceTimersByTimeAsync(1_500);
    expect(factory.sockets).toHaveLength(2);
    void viewer.close();
  });

  it("pings every 15 seconds and closes with 4001 after 45 silent seconds, retrying 1.5 s later", async () => {
    const { factory, viewer } = await ready();
    const first = factory.last;
    await vi.advanceTimersByTimeAsync(44_999);
    expect(first.frameTypes).toEqual(["ping", "ping"]);
    expect(first.closedByClient).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(first.closedByClient).toEqual({ code: 4001, reason: "Viewer heartbeat timeout" });
    await vi.advanceTimersByTimeAsync(1_499);
    expect(factory.sockets).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(factory.sockets).toHaveLength(2);
    void viewer.close();
  });

  it("stays connected while the server answers and refreshes its token every 600 seconds", async () => {
    const { factory, viewer } = await ready();
    factory.last.answersPings = true;
    await vi.advanceTimersByTimeAsync(600_000);
    expect(factory.sockets).toHaveLength(1);
    expect(factory.last.frames.filter((f) => f.type === "auth_refresh")).toEqual([
      { type: "auth_refresh", token: "tok-2" },
    ]);
    void viewer.close();
  });

  it("closes with 4002 on the ready frame of another meeting", async () => {
    const { factory, viewer } = setUp();
    await flush();
    factory.last.open();
    factory.last.receive({ ...READY, recording_id: "r2" });
    expect(factory.last.closedByClient).toEqual({ code: 4002, reason: "Unexpected recording" });
    void viewer.close();
  });

  it.each<[string, number, string, Partial<ViewerSocketOptions>, Array<[string, unknown]>, number]>(
    [
      ["forbidden observing stops", 4013, "", {}, [["forbidden", true]], 1],
      ["a block stops", 4003, "participant_blocked", {}, [["blocked", true]], 1],
      ["a gone group call is left", 4004, "", { inGroupCall: true }, [["leave", true]], 1],
      ["4004 outside a group call retries", 4004, "", {}, [], 2],
      ["a network loss retries", 1006, "", {}, [], 2],
      [
        "a refusal found blocked stops",
        4003,
        "",
        { checkAccess: async () => "blocked" },
        [["blocked", true]],
        1,
      ],
      [
        "a refusal that leaves the call stops",
        4003,
        "",
        { checkAccess: async () => "leave" },
        [["leave", true]],
        1,
      ],
      ["a refusal found gone stops", 4003, "", { checkAccess: async () => "stop" }, [], 1],
      ["a refusal still allowed retries", 4003, "", { checkAccess: async () => "retry" }, [], 2],
      [
        "a refusal whose check fails retries",
        4003,
        "",
        { checkAccess: () => Promise.reject(new Error("offline")) as Promise<AccessDecision> },
        [],
        2,
      ],
    ],
  )("after close %s", async (_name, code, reason, extra, expected, sockets) => {
    const { factory, events, viewer } = await ready(extra);
    factory.last.serverClose(code, reason);
    await vi.advanceTimersByTimeAsync(1_500);
    expect(events).toEqual(expected);
    expect(factory.sockets).toHaveLength(sockets);
    void viewer.close();
  });
});

describe("ViewerSocket frames", () => {
  it.each<[string, ServerFrame[], Array<[string, unknown]>]>([
    [
      "merges segments unfolded",
      [
        { type: "partial_segment", id: "b", text: "wor" },
        { type: "segment", id: "b", text: "world" },
      ],
      [
        ["transcript", ["hello", "~wor"]],
        ["transcript", ["hello", "world"]],
      ],
    ],
    [
      "drops frames of another recording or live session",
      [
        { type: "segment", id: "x", text: "other", recording_id: "r2" },
        { type: "segment", id: "x", text: "old", live_session_id: "s0" },
      ],
      [],
    ],
    [
      "follows the owner into a new live session",
      [
        {
          type: "owner_connection",
          live_owner_connected: true,
          live_session_id: "s2",
          recording_state: "paused",
          duration: 20,
        },
        { type: "segment", id: "x", text: "new", live_session_id: "s2" },
        { type: "segment", id: "y", text: "stale", live_session_id: "s1" },
      ],
      [
        ["owner", true],
        ["host", { state: "paused", duration: 20 }],
        ["transcript", ["hello", "new"]],
      ],
    ],
    [
      "starts a scheduled meeting",
      [{ type: "owner_connection", live_owner_connected: true, scheduled: false }],
      [
        ["started", true],
        ["owner", true],
      ],
    ],
    [
      "passes room events on and ignores pongs",
      [
        { type: "pong" },
        { type: "note_created", note: {} },
        { type: "participant_blocked", recording_id: "r1" },
        { type: "conversation_typing" },
      ],
      [
        ["room", "note_created"],
        ["room", "participant_blocked"],
        ["room", "conversation_typing"],
      ],
    ],
    [
      "reads host state",
      [{ type: "recording_state", state: "paused", duration: 30 }],
      [["host", { state: "paused", duration: 30 }]],
    ],
  ])("%s", async (_name, frames, expected) => {
    const { factory, events, viewer } = await ready();
    for (const frame of frames) factory.last.receive(frame);
    expect(events).toEqual(expected);
    void viewer.close();
  });

  it("ends with the meeting and does not come back", async () => {
    const { factory, events } = await ready();
    factory.last.receive({ type: "partial_segment", id: "p", text: "ha" });
    factory.last.receive({ type: "done", recording_id: "r1", status: "done" });
    factory.last.serverClose(1000);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(events.slice(1)).toEqual([
      ["transcript", ["hello"]],
      ["done", "done"],
    ]);
    expect(factory.sockets).toHaveLength(1);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("ViewerSocket close", () => {
  // Proves a closed viewer stays silent with a partial showing: the late close event, and frames
  // still in flight, neither report its rows nor reconnect.
  it.each<[string, (socket: FakeWebSocket) => void]>([
    ["its own close event", () => undefined],
    [
      "a frame still in flight",
      (socket) => socket.receive({ type: "segment", id: "b", text: "x" }),
    ],
    ["the server's close", (socket) => socket.serverClose(1006)],
  ])("reports nothing after closing, then %s", async (_name, late) => {
    const { factory, events, viewer } = await ready();
    const socket = factory.last;
    socket.receive({ type: "partial_segment", id: "b", text: "wor" });
    events.length = 0;
    const closing = viewer.close();
    late(socket);
    await closing;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(events).toEqual([]);
    expect(factory.sockets).toHaveLength(1);
  });

  it("waits for the socket's close and leaves no timer", async () => {
    const { factory, viewer } = await ready();
    let closed = false;
    const closing = viewer.close().then(() => (closed = true));
    expect(factory.last.closedByClient).toEqual({ code: 1000, reason: undefined });
    await closing;
    expect(closed).toBe(true);
    expect(viewer.send({ type: "ping" })).toBe(false);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("gives up waiting after 10 seconds", async () => {
    const { factory, viewer } = await ready();
    factory.last.close = () => undefined;
    let closed = false;
    void viewer.close().then(() => (closed = true));
    await vi.advanceTimersByTimeAsync(9_999);
    expect(closed).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(closed).toBe(true);
  });
});
