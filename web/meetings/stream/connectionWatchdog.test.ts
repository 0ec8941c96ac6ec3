import { describe, expect, it, vi } from "vitest";
import { ConnectionWatchdog, type PageEventSource, type WatchdogHooks } from "./connectionWatchdog";
import { fakeClockEachTest } from "./testing/fakeClock";

type PageState = {
  stopping: boolean;
  reconnecting: boolean;
  open: boolean;
  audioRunning: boolean;
  paused: boolean;
  visibility: DocumentVisibilityState;
};

/** A watchdog over a fake page whose state the test sets; its actions are recorded in `log`. */
function setUp(initial: Partial<PageState> = {}) {
  const state: PageState = {
    stopping: false,
    reconnecting: false,
    open: true,
    audioRunning: true,
    paused: false,
    visibility: "visible",
    ...initial,
  };
  const socket = new EventTarget() as WebSocket;
  const log: string[] = [];
  const traces: string[] = [];
  const documentTarget = new EventTarget();
  Object.defineProperty(documentTarget, "visibilityState", { get: () => state.visibility });
  const page = {
    window: new EventTarget(),
    document: documentTarget,
  } as unknown as PageEventSource;
  const hooks: WatchdogHooks = {
    isStopping: () => state.stopping,
    isReconnecting: () => state.reconnecting,
    isSocketOpen: () => state.open,
    sendPing: () => {
      log.push(`ping@${Date.now()}`);
      return socket;
    },
    forceReconnect: (reason) => log.push(`reconnect@${Date.now()}:${reason}`),
    isAudioRunning: () => state.audioRunning,
    isPaused: () => state.paused,
    recoverMicrophone: () => log.push(`recover@${Date.now()}`),
    onPageLeaving: () => log.push(`leaving@${Date.now()}`),
    describe: () => `open=${state.open}`,
    trace: (line) => traces.push(line),
  };
  const watchdog = new ConnectionWatchdog(hooks, page);
  watchdog.listen();
  const fire = (target: "window" | "document", name: string, init?: object): void => {
    const event = Object.assign(new Event(name), init);
    (target === "window" ? page.window : page.document).dispatchEvent(event);
  };
  return { state, socket, log, traces, watchdog, fire };
}

fakeClockEachTest();

describe("ConnectionWatchdog heartbeat", () => {
  it("pings every 15 seconds while pongs come back", async () => {
    const { log, socket, watchdog } = setUp();
    watchdog.startHeartbeat();
    await vi.advanceTimersByTimeAsync(15_000);
    watchdog.pong(socket);
    await vi.advanceTimersByTimeAsync(15_000);
    watchdog.pong(socket);
    expect(log).toEqual(["ping@15000", "ping@30000"]);
    watchdog.stop();
  });

  it("forces a reconnect when no pong comes within 15 seconds", async () => {
    const { log, watchdog } = setUp();
    watchdog.startHeartbeat();
    await vi.advanceTimersByTimeAsync(30_000);
    // The heartbeat at 30 s finds the ping still outstanding and leaves it be.
    expect(log).toEqual(["ping@15000", "reconnect@30000:pong timeout"]);
    watchdog.stop();
  });

  it("ignores a pong from another socket", async () => {
    const { log, watchdog } = setUp();
    watchdog.startHeartbeat();
    await vi.advanceTimersByTimeAsync(15_000);
    watchdog.pong(new EventTarget() as WebSocket);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(log).toContain("reconnect@30000:pong timeout");
    watchdog.stop();
  });

  it("pings after a frozen minute and reconnects as a lost socket without a pong", async () => {
    const { log, fire, watchdog } = setUp();
    watchdog.startHeartbeat();
    await vi.advanceTimersByTimeAsync(15_000);
    expect(log).toEqual(["ping@15000"]);
    // Frozen: the clock moves a minute on while no timer runs.
    fire("document", "freeze");
    vi.setSystemTime(75_000);
    fire("document", "resume");
    expect(log).toEqual(["ping@15000", "ping@75000"]);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(log.at(-1)).toBe("reconnect@90000:pong timeout");
    watchdog.stop();
  });

  it("takes a late pong timer for a gap, not a dead socket", async () => {
    const { log, traces, watchdog } = setUp();
    watchdog.check("heartbeat");
    vi.setSystemTime(10_000);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(log).toEqual(["ping@0", "ping@25000"]);
    expect(traces.some((line) => line.includes("25000ms"))).toBe(true);
    watchdog.stop();
  });
});

describe("ConnectionWatchdog checks", () => {
  it.each<
    [string, Partial<PageState>, Array<[target: "window" | "document", name: string]>, string[]]
  >([
    ["pings on a visible focus", {}, [["window", "focus"]], ["ping@0"]],
    ["ignores focus while hidden", { visibility: "hidden" }, [["window", "focus"]], []],
    ["ignores becoming hidden", { visibility: "hidden" }, [["document", "visibilitychange"]], []],
    [
      "forces a reconnect on a suspicious check with the socket closed",
      { open: false },
      [["window", "online"]],
      ["reconnect@0:watchdog online"],
    ],
    [
      "forces a reconnect on a suspicious check while reconnecting",
      { reconnecting: true },
      [["window", "pageshow"]],
      ["reconnect@0:watchdog pageshow"],
    ],
    ["does nothing on offline", {}, [["window", "offline"]], []],
    ["does nothing on freeze", { open: false }, [["document", "freeze"]], []],
    ["does nothing while stopping", { stopping: true, open: false }, [["window", "online"]], []],
    [
      "ignores a second suspicious check within a second",
      { open: false },
      [
        ["window", "online"],
        ["window", "focus"],
      ],
      ["reconnect@0:watchdog online"],
    ],
  ])("%s", (_name, initial, events, expected) => {
    const { log, fire, watchdog } = setUp(initial);
    for (const [target, name] of events) fire(target, name);
    expect(log).toEqual(expected);
    watchdog.stop();
  });

  it("leaves a closed socket alone on a regular heartbeat", () => {
    const { log, watchdog } = setUp({ open: false });
    vi.setSystemTime(15_000);
    watchdog.check("heartbeat");
    expect(log).toEqual([]);
  });

  it("checks again a second after a suspicious check", () => {
    const { log, fire, watchdog } = setUp({ open: false });
    fire("window", "online");
    vi.setSystemTime(1_000);
    fire("window", "focus");
    expect(log).toEqual(["reconnect@0:watchdog online", "reconnect@1000:watchdog focus"]);
    watchdog.stop();
  });

  it("does nothing while offline", () => {
    vi.spyOn(navigator, "onLine", "get").mockReturnValue(false);
    const { log, fire, watchdog } = setUp({ open: false });
    fire("window", "focus");
    expect(log).toEqual([]);
    watchdog.stop();
  });

  it("forgets an outstanding ping on a suspicious check and pings again", () => {
    const { log, fire, watchdog } = setUp();
    vi.setSystemTime(15_000);
    watchdog.check("heartbeat");
    vi.setSystemTime(20_000);
    watchdog.check("heartbeat");
    fire("window", "focus");
    expect(log).toEqual(["ping@15000", "ping@20000"]);
    watchdog.stop();
  });

  it.each<[string, Partial<PageState>, string[]]>([
    [
      "recovers a silent microphone after a wake-up",
      { audioRunning: false },
      ["ping@0", "recover@0"],
    ],
    [
      "leaves a paused session's microphone alone",
      { audioRunning: false, paused: true },
      ["ping@0"],
    ],
    ["leaves a running microphone alone", { audioRunning: true }, ["ping@0"]],
  ])("%s", (_name, initial, expected) => {
    const { log, socket, fire, watchdog } = setUp(initial);
    fire("window", "focus");
    watchdog.pong(socket);
    expect(log).toEqual(expected);
    watchdog.stop();
  });

  it("does not recover the microphone on a pong after a regular heartbeat", () => {
    const { log, socket, watchdog } = setUp({ audioRunning: false });
    vi.setSystemTime(15_000);
    watchdog.check("heartbeat");
    watchdog.pong(socket);
    expect(log).toEqual(["ping@15000"]);
  });

  it("stops for good on a pagehide that leaves the page", () => {
    const { log, fire } = setUp();
    fire("window", "pagehide", { persisted: false });
    vi.setSystemTime(5_000);
    fire("window", "focus");
    expect(log).toEqual(["leaving@0"]);
  });

  it("keeps watching after a pagehide into the back-forward cache", () => {
    const { log, fire, watchdog } = setUp();
    fire("window", "pagehide", { persisted: true });
    vi.setSystemTime(5_000);
    fire("window", "pageshow");
    expect(log).toEqual(["ping@5000"]);
    watchdog.stop();
  });

  it("traces every check with the page and socket state", () => {
    const { traces, fire, watchdog } = setUp();
    fire("window", "focus");
    expect(traces[0]).toMatch(/focus; visibility=visible; online=true; gap=0ms; open=true/);
    watchdog.stop();
  });
});
