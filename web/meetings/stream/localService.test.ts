// @vitest-environment node
// The owner and viewer sockets against the real local service's stream origin: handshake, room
// commands, host state, takeover and the end of a meeting as a real peer sends them. Skipped when
// the service is not built. Node 20 has no global WebSocket and jsdom's does not mix with Node's
// events, so the sockets are undici's (jsdom's own WebSocket engine, already installed).
import { existsSync, readFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { WebSocket as NodeWebSocket } from "undici";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { DoneFrame, ServerFrame, SupersededFrame, TranscriptSegment } from "@/api/speech";
import { streamUrls } from "@/api/stream";
import { OwnerSocket, type OwnerSocketOptions } from "./ownerSocket";
import {
  ViewerSocket,
  type HostState,
  type ViewerSnapshot,
  type ViewerSocketOptions,
} from "./viewerSocket";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const binary = process.env.TAVREL_SERVICE ?? `${repository}/build/bin/tavrel-service`;
const built = existsSync(binary);
if (!built) {
  console.warn(`Skipping the local service tests: ${binary} is not built (set TAVREL_SERVICE).`);
}

type Service = {
  streamOrigin: string;
  call(
    method: string,
    path: string,
    body?: unknown,
    token?: string,
  ): Promise<{ status: number; body: any }>;
  stop(): Promise<void>;
};

/** Resolves with the first value `register` hands over, or fails after `ms`. */
function next<T>(register: (deliver: (value: T) => void) => void, ms = 10_000): Promise<T> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("nothing arrived in time")), ms);
    register((value) => {
      clearTimeout(timer);
      resolve(value);
    });
  });
}

describe.skipIf(!built)("sockets against the local service", () => {
  let service: Service;
  let token: string;
  let projectId: string;

  beforeAll(async () => {
    process.env.TAVREL_SERVICE = binary;
    // @ts-expect-error -- the shared service starter is plain JavaScript without types.
    const { startService, ADMIN } = await import("../../../tests/e2e/lib/service.js");
    service = await startService();
    token = (await service.call("POST", "/api/v1/auth/login", ADMIN)).body.access_token;
    projectId = String(
      (await service.call("POST", "/api/v1/projects", { name: "Live" }, token)).body.id,
    );
  }, 30_000);

  afterAll(async () => {
    await service?.stop();
  });

  const createSocket = (url: string) => new NodeWebSocket(url) as unknown as WebSocket;
  const urls = (path: string) =>
    streamUrls(path, { streamOrigin: service.streamOrigin, pageHostname: "" });

  function owner(
    clientId: string,
    extra: Partial<OwnerSocketOptions> = {},
    takeover = false,
  ): OwnerSocket {
    return new OwnerSocket({
      projectId,
      query: {
        name: "Standup",
        clientId,
        appType: "web",
        appVersion: "1.0.9",
        speechLanguages: ["en"],
        takeover,
      },
      getToken: async () => token,
      urls,
      createSocket,
      pageEvents: null,
      ...extra,
    });
  }

  /** A viewer of the host's meeting, once its ready frame came, with that frame's snapshot. */
  async function joinedViewer(host: OwnerSocket, extra: Partial<ViewerSocketOptions> = {}) {
    let ready: (snapshot: ViewerSnapshot) => void = () => undefined;
    const viewer = new ViewerSocket({
      recordingId: host.recordingId!,
      getToken: async () => token,
      checkAccess: async () => "stop",
      urls,
      createSocket,
      onReady: (snapshot) => ready(snapshot),
      ...extra,
    });
    const snapshot = await next<ViewerSnapshot>((deliver) => {
      ready = deliver;
      viewer.start();
    });
    return { viewer, snapshot };
  }

  it("runs a meeting from the owner's ready frame to the confirmed end, followed by a viewer", async () => {
    const roomEvents: ServerFrame[] = [];
    let done: (frame: DoneFrame) => void = () => undefined;
    const host = owner("tab-a", {
      onRoomEvent: (frame) => roomEvents.push(frame),
      onDone: (frame) => done(frame),
    });
    const ready = await host.connect(token);
    expect(typeof ready.recording_id).toBe("string");
    expect(host.recordingId).toBe(ready.recording_id);
    expect(host.isOpen()).toBe(true);

    let hostState: (state: HostState) => void = () => undefined;
    let viewerDone: (frame: DoneFrame) => void = () => undefined;
    const { viewer, snapshot } = await joinedViewer(host, {
      onHostState: (state) => hostState(state),
      onDone: (frame) => viewerDone(frame),
    });
    expect(snapshot.ready.live_owner_connected).toBe(true);

    expect(host.send(new Int16Array(960))).toBe(true);
    const paused = await next<HostState>((deliver) => {
      hostState = deliver;
      host.send({ type: "pause" });
    });
    expect(paused.state).toBe("paused");

    expect(viewer.send({ type: "note_create", content: "Budget agreed", elapsed_seconds: 3 })).toBe(
      true,
    );
    const note = await next<ServerFrame>((deliver) => {
      const check = setInterval(() => {
        const found = roomEvents.find((frame) => frame.type === "note_created");
        if (found) {
          clearInterval(check);
          deliver(found);
        }
      }, 20);
    });
    expect(note.note).toMatchObject({ content: "Budget agreed" });

    const [ended, viewerEnded] = await Promise.all([
      next<DoneFrame>((deliver) => {
        done = deliver;
        host.send({ type: "stop" });
      }),
      next<DoneFrame>((deliver) => (viewerDone = deliver)),
    ]);
    expect(ended).toMatchObject({
      recording_id: host.recordingId ?? ready.recording_id,
      status: "done",
    });
    expect(viewerEnded.status).toBe("done");
    expect(host.isOpen()).toBe(false);
    await viewer.close();
  }, 30_000);

  it("refuses a second tab with 602 and lets a takeover supersede the first", async () => {
    let superseded: (frame: SupersededFrame | null) => void = () => undefined;
    const first = owner("tab-1", { onSuperseded: (frame) => superseded(frame) });
    const ready = await first.connect(token);
    const recordingId = String(ready.recording_id);

    const second = owner("tab-2", { resumeRecordingId: recordingId });
    await expect(second.connect(token)).rejects.toThrow(/^RECORDING_ERROR:602$/);

    let ended: (frame: DoneFrame) => void = () => undefined;
    const third = owner(
      "tab-3",
      { resumeRecordingId: recordingId, onDone: (frame) => ended(frame) },
      true,
    );
    const [frame] = await Promise.all([
      next<SupersededFrame | null>((deliver) => (superseded = deliver)),
      third.connect(token),
    ]);
    expect(frame?.live_session_id).toBe(ready.live_session_id);
    expect(first.isOpen()).toBe(false);
    expect(third.recordingId).toBe(recordingId);
    // The user may have one live meeting: this one ends before the next test starts another.
    await next<DoneFrame>((deliver) => {
      ended = deliver;
      third.send({ type: "stop" });
    });
    third.close();
  }, 30_000);

  it("shows the owner and a viewer the same transcript of real speech", async () => {
    let ended: (frame: DoneFrame) => void = () => undefined;
    const segments: TranscriptSegment[] = [];
    const host = owner("tab-speech", {
      onSegment: (segment) => segments.push(segment),
      onDone: (frame) => ended(frame),
    });
    await host.connect(token);
    const { viewer } = await joinedViewer(host);

    const wav = readFileSync(`${repository}/service/recognition/testdata/speech.wav`);
    const pcm = wav.subarray(44);
    for (let at = 0; at < pcm.length; at += 1920) {
      expect(host.send(pcm.subarray(at, Math.min(at + 1920, pcm.length)))).toBe(true);
      await new Promise((resolve) => setTimeout(resolve, 2));
    }
    await next<DoneFrame>((deliver) => {
      ended = deliver;
      host.send({ type: "stop" });
    }, 20_000);

    const finals = host.transcript.finals;
    expect(finals.length).toBeGreaterThan(0);
    expect(finals.map((segment) => segment.text).join(" ")).toMatch(/report|meeting|friday/);
    // Every final the owner saw was also fed to spoken translation, and partials went before it.
    expect(segments.filter((segment) => segment.isFinal).map((s) => s.id)).toEqual(
      finals.map((s) => s.id),
    );
    expect(segments.some((segment) => !segment.isFinal)).toBe(true);
    expect(host.transcript.partials).toEqual([]);
    await new Promise((resolve) => setTimeout(resolve, 200));
    expect(viewer.transcript.finals.map((s) => [s.id, s.text])).toEqual(
      finals.map((s) => [s.id, s.text]),
    );
    await viewer.close();
  }, 40_000);
});
