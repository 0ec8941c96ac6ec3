import { afterEach, describe, expect, it, vi } from "vitest";
import { buildSettings } from "@/lib/config";
import { installFakeBackend } from "./testing/fakeBackend";
import {
  captureSessionBody,
  describeClient,
  fetchRecordingStatus,
  reportCaptureSession,
  reportClientError,
  sendCaptureTrace,
  type CaptureSessionContext,
  type CaptureSessionEvent,
} from "./recordingSession";

afterEach(() => {
  vi.useRealTimers();
});

const client = {
  type: "web",
  user_agent: "UA",
  platform: "Linux",
  frontend_version: "1.0.9",
} as const;
const context: CaptureSessionContext = {
  attemptId: "a1",
  resumed: true,
  client,
  audio: { device_label: "Mic" },
};
const common = { attempt_id: "a1", resumed: true, client, audio: { device_label: "Mic" } };
const disconnect = {
  close_code: 1006,
  was_clean: false,
  visibility: "visible",
  online: true,
  buffered_bytes: 0,
};

describe("capture-session report body", () => {
  // Proves each event adds exactly its own fields.
  it.each<[string, CaptureSessionEvent, Record<string, unknown>]>([
    ["connected", { event: "connected", liveSessionId: "ls" }, { live_session_id: "ls" }],
    [
      "reconnected",
      { event: "reconnected", liveSessionId: "ls" },
      { live_session_id: "ls", result: "started" },
    ],
    [
      "socket lost",
      { event: "disconnected", liveSessionId: "ls", disconnect },
      { live_session_id: "ls", result: "disconnected", disconnect },
    ],
    [
      "start failed with code",
      { event: "start_failed", liveSessionId: "ls", errorCode: 531 },
      { live_session_id: "ls", result: "error", error_code: 531 },
    ],
    [
      "start failed without session or code",
      { event: "start_failed", liveSessionId: null, errorCode: null },
      { result: "error" },
    ],
    [
      "audio never started",
      { event: "audio_never_started", liveSessionId: "ls" },
      { live_session_id: "ls", result: "error", error_code: 532 },
    ],
    ["source changed", { event: "audio_changed" }, {}],
  ])("%s", (_name, report, extra) => {
    expect(captureSessionBody(context, report)).toEqual({ ...common, ...extra });
  });

  it("leaves the audio out until it is known", () => {
    const body = captureSessionBody({ ...context, audio: null }, { event: "audio_changed" });
    expect(body).not.toHaveProperty("audio");
  });
});

describe("client description", () => {
  // Proves the full form when gathering is quick, the short form when it takes over 2 seconds.
  it("gives the user agent when gathered in time", async () => {
    const description = await describeClient(async () => ({
      userAgent: "UA/1",
      platform: "Linux",
    }));
    expect(description).toEqual({
      type: "web",
      user_agent: "UA/1",
      platform: "Linux",
      frontend_version: buildSettings.clientVersion,
    });
  });

  it.each<[string, () => Promise<{ userAgent: string; platform: string }>]>([
    ["slow", () => new Promise(() => undefined)],
    ["failing", () => Promise.reject(new Error("no"))],
  ])("leaves the user agent out when gathering is %s", async (_name, gather) => {
    vi.useFakeTimers();
    const pending = describeClient(gather);
    await vi.advanceTimersByTimeAsync(2001);
    const description = await pending;
    expect(Object.keys(description).sort()).toEqual(["frontend_version", "platform", "type"]);
    expect(description.type).toBe("web");
  });
});

describe("session REST calls", () => {
  // Proves paths, methods, bodies and the status read's 10-second timeout.
  it("reads the status with a 10-second timeout and sends the patches", async () => {
    const requests = installFakeBackend((request) =>
      request.method === "GET"
        ? { status: 200, data: { status: "done", error_code: 514 } }
        : { status: 200, data: { id: "r 1", status: "error" } },
    );
    expect(await fetchRecordingStatus("r 1")).toEqual({ status: "done", error_code: 514 });
    await sendCaptureTrace("r 1", { steps: ["a"], error_stack: "s" });
    expect(await reportClientError("r 1", 530)).toEqual({ id: "r 1", status: "error" });
    expect(requests.map((r) => [r.method, r.path, r.body, r.timeout])).toEqual([
      ["GET", "/api/v1/recordings/r%201", undefined, 10000],
      ["PATCH", "/api/v1/recordings/r%201/capture-trace", { steps: ["a"], error_stack: "s" }, 0],
      ["PATCH", "/api/v1/recordings/r%201/client-error", { error_code: 530 }, 0],
    ]);
  });

  // Proves a failing trace batch is reported to the caller (it stays queued there).
  it("fails a trace batch the backend refuses", async () => {
    installFakeBackend(() => ({ status: 500 }));
    await expect(sendCaptureTrace("r", { steps: ["a"] })).rejects.toThrow();
  });

  // Proves a refused capture-session report is swallowed, not thrown.
  it("ignores a failing capture-session report", async () => {
    const requests = installFakeBackend(() => ({ status: 503 }));
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    reportCaptureSession("r", { attempt_id: "a" });
    await vi.waitFor(() => expect(requests).toHaveLength(1));
    await new Promise((resolve) => setTimeout(resolve, 10));
    process.off("unhandledRejection", unhandled);
    expect(unhandled).not.toHaveBeenCalled();
    expect(requests[0]).toMatchObject({
      method: "PATCH",
      path: "/api/v1/recordings/r/capture-session",
    });
  });
});
