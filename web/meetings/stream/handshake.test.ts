import { describe, expect, it, vi } from "vitest";
import { HandshakeCancelled, ownerHandshake } from "./handshake";
import { FakeSocketFactory, type FakeWebSocket } from "./testing/fakeWebSocket";
import { fakeClockEachTest } from "./testing/fakeClock";

const FIRST = "wss://speech.example/api/v1/ws/live/p1?token=secret&name=m";
const SECOND = "ws://localhost:8002/api/v1/ws/live/p1?token=secret&name=m";

fakeClockEachTest();

/** Starts a handshake over the given addresses; the outcome is settled into `result`. */
function start(urls = [FIRST]) {
  const factory = new FakeSocketFactory();
  const flags: boolean[] = [];
  const abort = new AbortController();
  const result: { value?: unknown; error?: Error } = {};
  const done = ownerHandshake({
    urls,
    createSocket: factory.create,
    onProviderFlag: (flag) => flags.push(flag),
    signal: abort.signal,
  }).then(
    (value) => (result.value = value),
    (error: Error) => (result.error = error),
  );
  return { factory, flags, abort, result, done };
}

async function settle(): Promise<void> {
  await vi.advanceTimersByTimeAsync(0);
}

describe("ownerHandshake", () => {
  it("succeeds on the ready frame and hands the open socket over", async () => {
    const { factory, flags, result, done } = start();
    const socket = factory.last;
    socket.open();
    socket.receive("not json");
    socket.receive({ type: "provider_reconnecting", attempt: 1 });
    socket.receive({ type: "segment", id: "ignored" });
    socket.receive({ type: "provider_reconnected" });
    socket.receive({ type: "ready", recording_id: "r1" });
    await done;
    expect(result.value).toMatchObject({
      ready: { type: "ready", recording_id: "r1" },
      url: FIRST,
    });
    expect((result.value as { socket: unknown }).socket).toBe(socket);
    expect(socket.readyState).toBe(socket.OPEN);
    expect(socket.binaryType).toBe("arraybuffer");
    expect(flags).toEqual([true, false]);
  });

  it("tries the next address after a failure", async () => {
    const { factory, result, done } = start([FIRST, SECOND]);
    factory.last.fail();
    await settle();
    expect(factory.sockets.map((s) => s.url)).toEqual([FIRST, SECOND]);
    factory.last.open();
    factory.last.receive({ type: "ready", recording_id: "r1" });
    await done;
    expect(result.value).toMatchObject({ url: SECOND });
  });

  it.each<[string, (socket: FakeWebSocket) => void, string]>([
    [
      "a socket error",
      (socket) => socket.fail(),
      "ASR model server is not reachable at wss://speech.example. Start the model server and make sure it allows WebSocket upgrades.",
    ],
    [
      "an expired token",
      (socket) => socket.serverClose(4001, "token expired"),
      "Authentication failed — token expired, please refresh the page.",
    ],
    [
      "a refused project",
      (socket) => socket.serverClose(4003),
      "Project not found or access denied.",
    ],
    [
      "another close with a reason",
      (socket) => socket.serverClose(1011, "internal"),
      "WebSocket closed before handshake (code 1011: internal). Cloudflare tunnel may not be running.",
    ],
    [
      "another close without a reason",
      (socket) => socket.serverClose(1006),
      "WebSocket closed before handshake (code 1006). Cloudflare tunnel may not be running.",
    ],
    [
      "an error frame without a code",
      (socket) => socket.receive({ type: "error", message: "This meeting has already ended." }),
      "This meeting has already ended.",
    ],
  ])("explains %s and lists the addresses tried", async (_name, failure, message) => {
    const { factory, result, done } = start([FIRST]);
    factory.last.open();
    failure(factory.last);
    await done;
    expect(result.error?.message).toBe(`${message} Tried: ${FIRST.replace("secret", "…")}`);
  });

  it("times out after 10 seconds with the address shown without its token", async () => {
    const { factory, result, done } = start([FIRST, SECOND]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(factory.sockets).toHaveLength(2);
    expect(factory.sockets[0]?.readyState).toBeGreaterThanOrEqual(factory.sockets[0]!.CLOSING);
    await vi.advanceTimersByTimeAsync(10_000);
    await done;
    const shownSecond = SECOND.replace("secret", "…");
    expect(result.error?.message).toBe(
      `WebSocket connection timed out. Backend URL: ${shownSecond} Tried: ${FIRST.replace("secret", "…")}, ${shownSecond}`,
    );
    expect(result.error?.message).not.toContain("secret");
  });

  it("rethrows a recording error unchanged even when a later address fails otherwise", async () => {
    const { factory, result, done } = start([FIRST, SECOND]);
    factory.last.open();
    factory.last.receive({ type: "error", error_code: 602, message: "held elsewhere" });
    await settle();
    factory.last.fail();
    await done;
    expect(result.error?.message).toBe("RECORDING_ERROR:602");
    expect(factory.sockets[0]?.closedByClient).not.toBeNull();
  });

  it("stops and closes the socket when cancelled", async () => {
    const { factory, abort, result, done } = start([FIRST, SECOND]);
    factory.last.open();
    abort.abort();
    await done;
    expect(result.error).toBeInstanceOf(HandshakeCancelled);
    expect(factory.sockets).toHaveLength(1);
    expect(factory.last.closedByClient).not.toBeNull();
  });

  it("fails plainly without any address", async () => {
    const { result, done } = start([]);
    await done;
    expect(result.error?.message).toBe("No speech server address is configured.");
  });
});
