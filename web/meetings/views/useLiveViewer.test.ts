import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { fakeClockEachTest } from "../stream/testing/fakeClock";
import { FakeSocketFactory } from "../stream/testing/fakeWebSocket";
import { useLiveViewer, type LiveViewerOptions } from "./useLiveViewer";

const READY = {
  type: "ready",
  recording_id: "r1",
  live_session_id: "s1",
  segments: [{ id: "a", speaker: "1", text: "hello", start: 0, end: 1 }],
  participants: [],
  notes: [
    { id: "n2", content: "Later", elapsed_seconds: 9, author_id: "u2" },
    { id: "n1", content: "Agenda", elapsed_seconds: 2, author_id: "u1" },
  ],
  recording_state: "recording",
  duration: 12,
  live_owner_connected: true,
  scheduled: false,
};

function setUp(options: Partial<LiveViewerOptions> = {}) {
  const factory = new FakeSocketFactory();
  const checkAccess = vi.fn(async () => "retry" as const);
  const props: LiveViewerOptions = {
    recordingId: "r1",
    follow: true,
    observe: false,
    scheduled: false,
    onSummary: vi.fn(),
    onEnded: vi.fn(),
    onStarted: vi.fn(),
    onRefused: vi.fn(),
    connection: {
      getToken: async () => "tok",
      checkAccess,
      urls: (path) => [`wss://speech.example${path}`],
      createSocket: factory.create,
    },
    ...options,
  };
  const view = renderHook((current: LiveViewerOptions) => useLiveViewer(current), {
    initialProps: props,
  });
  const update = (changes: Partial<LiveViewerOptions>) => view.rerender({ ...props, ...changes });
  return { ...view, props, factory, update };
}

/** Opens the viewer's socket and lets the server send `frames`. */
async function connected(options: Partial<LiveViewerOptions> = {}, frames: object[] = [READY]) {
  const setup = setUp(options);
  await act(() => vi.advanceTimersByTimeAsync(0));
  const socket = setup.factory.last;
  act(() => {
    socket.open();
    for (const frame of frames) socket.receive(frame);
  });
  return { ...setup, socket };
}

const texts = (rows: { text: string; isFinal: boolean }[] | null) =>
  rows?.map((row) => (row.isFinal ? row.text : `~${row.text}`)) ?? null;

fakeClockEachTest();

describe("useLiveViewer", () => {
  it("opens nothing while the page does not follow the meeting", async () => {
    const { factory, result } = setUp({ follow: false });
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(factory.sockets).toEqual([]);
    expect(result.current.rows).toBeNull();
    expect(result.current.sendNote("x", 1)).toBe(false);
  });

  it("shows the meeting's rows, unfolded, with the partial last", async () => {
    const { socket, result, props } = await connected({ observe: true });
    expect(socket.url).toBe(
      "wss://speech.example/api/v1/ws/recordings/r1/viewer?token=tok&observe=1",
    );
    act(() => {
      socket.receive({ type: "segment", id: "b", speaker: "1", text: "again", start: 2.2, end: 3 });
      socket.receive({
        type: "partial_segment",
        id: "c",
        speaker: "1",
        text: "and",
        start: 3,
        end: 4,
      });
    });
    expect(texts(result.current.rows)).toEqual(["hello", "again", "~and"]);
    expect(props.onEnded).not.toHaveBeenCalled();
  });

  // Proves the socket's word on the host, a scheduled start and a refusal reaches the page.
  it("tells the page of the host's presence and of a scheduled meeting that started", async () => {
    const { socket, result, props } = await connected({ scheduled: true }, [
      { ...READY, scheduled: true, live_owner_connected: false },
    ]);
    expect(result.current.ownerConnected).toBe(false);
    expect(props.onStarted).not.toHaveBeenCalled();
    act(() =>
      socket.receive({ type: "owner_connection", recording_id: "r1", live_owner_connected: true }),
    );
    expect(result.current.ownerConnected).toBe(true);
    act(() => socket.receive({ type: "recording_state", state: "recording", scheduled: false }));
    expect(props.onStarted).toHaveBeenCalledTimes(1);
  });

  it.each<[string, number, string, string]>([
    ["a block", 4003, "participant_blocked", "blocked"],
    ["a refused anonymous watcher", 4013, "", "observeForbidden"],
  ])("tells the page of %s and stops", async (_name, code, reason, refusal) => {
    const { socket, props, factory } = await connected();
    act(() => socket.serverClose(code, reason));
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(props.onRefused).toHaveBeenCalledWith(refusal);
    expect(factory.sockets).toHaveLength(1);
  });

  it("lists the ready frame's notes, adds those created later and sends the user's own", async () => {
    const { socket, result } = await connected();
    expect(result.current.notes.map((note) => [note.id, note.content, note.created_by])).toEqual([
      ["n1", "Agenda", "u1"],
      ["n2", "Later", "u2"],
    ]);
    act(() =>
      socket.receive({
        type: "note_created",
        note: { id: "n3", content: "Decided", author_id: "u3" },
      }),
    );
    expect(result.current.notes.map((note) => note.id)).toEqual(["n1", "n2", "n3"]);
    expect(result.current.sendNote("Mine", 14)).toBe(true);
    expect(socket.frames.at(-1)).toEqual({
      type: "note_create",
      content: "Mine",
      elapsed_seconds: 14,
    });
  });

  it("shows the host's pause, and its resume for 4 seconds", async () => {
    const { socket, result } = await connected();
    const state = (value: string, duration: number) =>
      act(() => socket.receive({ type: "recording_state", state: value, duration }));
    expect(result.current.hostNote).toBeNull();
    state("paused", 20);
    expect(result.current.hostNote).toBe("paused");
    state("recording", 20);
    expect(result.current.hostNote).toBe("resumed");
    await act(() => vi.advanceTimersByTimeAsync(2_000));
    // The owner's presence repeats the state; the note stays its 4 seconds.
    act(() =>
      socket.receive({
        type: "owner_connection",
        live_owner_connected: true,
        recording_state: "recording",
      }),
    );
    await act(() => vi.advanceTimersByTimeAsync(1_900));
    expect(result.current.hostNote).toBe("resumed");
    await act(() => vi.advanceTimersByTimeAsync(100));
    expect(result.current.hostNote).toBeNull();
  });

  it("shows no pause note for a scheduled meeting", async () => {
    const { socket, result } = await connected({ scheduled: true });
    act(() => socket.receive({ type: "recording_state", state: "paused", duration: 3 }));
    expect(result.current.hostNote).toBeNull();
  });

  it("counts the running time up each second while the host records, and holds it while paused", async () => {
    const { socket, result } = await connected();
    expect(result.current.elapsedSeconds).toBe(12);
    await act(() => vi.advanceTimersByTimeAsync(3_000));
    expect(result.current.elapsedSeconds).toBe(15);
    act(() => socket.receive({ type: "recording_state", state: "paused", duration: 16 }));
    await act(() => vi.advanceTimersByTimeAsync(5_000));
    expect(result.current.elapsedSeconds).toBe(16);
  });

  it("hands a published summary to the page", async () => {
    const { socket, props } = await connected();
    act(() =>
      socket.receive({
        type: "summary_update",
        text: "Plan",
        language: "ja",
        updated_at: "2026-12-17T10:00:00Z",
      }),
    );
    expect(props.onSummary).toHaveBeenCalledWith({
      text: "Plan",
      language: "ja",
      updatedAt: "2026-12-17T10:00:00Z",
    });
  });

  it("ends with the meeting: the page learns how, the rows stay and nothing reconnects", async () => {
    const { socket, result, props, factory, update } = await connected();
    act(() => {
      socket.receive({
        type: "partial_segment",
        id: "c",
        speaker: "1",
        text: "and",
        start: 3,
        end: 4,
      });
      socket.receive({ type: "done", recording_id: "r1", status: "done", duration: 30 });
    });
    expect(props.onEnded).toHaveBeenCalledWith({ status: "done", duration_seconds: 30 });
    // The page's copy is now done, so it stops following.
    update({ follow: false });
    act(() => socket.serverClose(1000, "meeting ended"));
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(factory.sockets).toHaveLength(1);
    expect(texts(result.current.rows)).toEqual(["hello"]);
    expect(result.current.elapsedSeconds).toBeNull();
  });

  it.each<[string, (setup: Awaited<ReturnType<typeof connected>>) => void]>([
    ["the tab takes the meeting over", ({ update }) => update({ follow: false })],
    ["the page closes", ({ unmount }) => unmount()],
  ])("closes the socket when %s", async (_name, leave) => {
    const setup = await connected();
    act(() => leave(setup));
    expect(setup.socket.closedByClient).toEqual({ code: 1000, reason: undefined });
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(setup.factory.sockets).toHaveLength(1);
  });

  it("drops the live rows when the tab takes the meeting over", async () => {
    const { result, update } = await connected();
    update({ follow: false });
    expect(result.current.rows).toBeNull();
    expect(result.current.hostNote).toBeNull();
  });

  // Proves the owner's own rows are not hidden again by the closed viewer's late close event.
  it("stays without rows after the takeover while a partial was showing", async () => {
    const partial = { type: "partial_segment", id: "b", text: "wor" };
    const { result, update } = await connected({}, [READY, partial]);
    expect(texts(result.current.rows)).toEqual(["hello", "~wor"]);
    update({ follow: false });
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(result.current.rows).toBeNull();
  });
});
