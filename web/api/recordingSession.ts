// REST calls a live recording session makes around its stream: the recording's status before a
// reconnect, the capture-session report, the capture trace and the client-side start error.
import { buildSettings } from "@/lib/config";
import { recordingErrors } from "./recordingErrors";
import { rest } from "./rest";

/** The fields of a recording read before a reconnect attempt. */
export type RecordingStatusReply = {
  status?: string | null;
  error_code?: unknown;
  auto_finalized_reason?: string | null;
  duration_seconds?: number | null;
};

const recordingPath = (id: string) => `/api/v1/recordings/${encodeURIComponent(id)}`;

/** Settings of the session's REST calls. */
export const recordingSessionDefaults = {
  /** A status read before a reconnect gives up after this long. */
  statusTimeoutMs: 10_000,
  /** Gathering the client description longer than this sends the short form. */
  clientDescriptionTimeoutMs: 2_000,
} as const;

/** The recording's status fields, read with a 10-second timeout. */
export async function fetchRecordingStatus(id: string): Promise<RecordingStatusReply> {
  const response = await rest.get<RecordingStatusReply>(recordingPath(id), {
    timeout: recordingSessionDefaults.statusTimeoutMs,
  });
  return response.data ?? {};
}

/** Who is recording: the web client, its browser and version. */
export type ClientDescription = {
  type: "web";
  user_agent?: string;
  platform: string;
  frontend_version: string;
};

/** The browser's own description; may take a while where it asks the user agent for details. */
export type ClientFacts = { userAgent: string; platform: string };

type UserAgentData = {
  platform?: string;
  getHighEntropyValues?(hints: string[]): Promise<{ platform?: string; platformVersion?: string }>;
};

function quickPlatform(): string {
  if (typeof navigator === "undefined") return "";
  const data = (navigator as Navigator & { userAgentData?: UserAgentData }).userAgentData;
  return data?.platform || navigator.platform || "";
}

async function browserFacts(): Promise<ClientFacts> {
  const data = (navigator as Navigator & { userAgentData?: UserAgentData }).userAgentData;
  let platform = quickPlatform();
  if (data?.getHighEntropyValues) {
    const values = await data.getHighEntropyValues(["platform", "platformVersion"]);
    platform = [values.platform ?? platform, values.platformVersion ?? ""].join(" ").trim();
  }
  return { userAgent: navigator.userAgent, platform };
}

/**
 * The client description of the capture-session report; when gathering takes longer than the
 * timeout (or fails), the short form without the user agent.
 */
export async function describeClient(
  gather: () => Promise<ClientFacts> = browserFacts,
  timeoutMs: number = recordingSessionDefaults.clientDescriptionTimeoutMs,
): Promise<ClientDescription> {
  const frontendVersion = buildSettings.clientVersion;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<null>((resolve) => {
    timer = setTimeout(() => resolve(null), timeoutMs);
  });
  const facts = await Promise.race([gather().catch(() => null), late]);
  clearTimeout(timer);
  if (facts === null)
    return { type: "web", platform: quickPlatform(), frontend_version: frontendVersion };
  return {
    type: "web",
    user_agent: facts.userAgent,
    platform: facts.platform,
    frontend_version: frontendVersion,
  };
}

/** The audio setup, as the audio capture describes it; empty values already left out. */
export type AudioDescription = Record<string, unknown>;

/** What the socket looked like when it was lost. */
export type DisconnectInfo = {
  close_code: number;
  was_clean: boolean;
  visibility: string;
  online: boolean;
  buffered_bytes: number;
};

/** The event a capture-session report tells of, with its own fields. */
export type CaptureSessionEvent =
  | { event: "connected"; liveSessionId: string | null }
  | { event: "reconnected"; liveSessionId: string | null }
  | { event: "disconnected"; liveSessionId: string | null; disconnect: DisconnectInfo }
  | { event: "start_failed"; liveSessionId: string | null; errorCode: number | null }
  | { event: "audio_never_started"; liveSessionId: string | null }
  | { event: "audio_changed" };

/** The fields every report of one connection carries. */
export type CaptureSessionContext = {
  attemptId: string;
  resumed: boolean;
  client: ClientDescription;
  audio: AudioDescription | null;
};

/** The body of a capture-session report. */
export function captureSessionBody(
  context: CaptureSessionContext,
  report: CaptureSessionEvent,
): Record<string, unknown> {
  const body: Record<string, unknown> = {
    attempt_id: context.attemptId,
    resumed: context.resumed,
    client: context.client,
  };
  if (context.audio !== null) body.audio = context.audio;
  switch (report.event) {
    case "connected":
      body.live_session_id = report.liveSessionId;
      break;
    case "reconnected":
      body.live_session_id = report.liveSessionId;
      body.result = "started";
      break;
    case "disconnected":
      body.live_session_id = report.liveSessionId;
      body.result = "disconnected";
      body.disconnect = report.disconnect;
      break;
    case "start_failed":
      if (report.liveSessionId !== null) body.live_session_id = report.liveSessionId;
      body.result = "error";
      if (report.errorCode !== null) body.error_code = report.errorCode;
      break;
    case "audio_never_started":
      body.live_session_id = report.liveSessionId;
      body.result = "error";
      body.error_code = recordingErrors.audioUnreadable;
      break;
    case "audio_changed":
      break;
  }
  return body;
}

/** Sends a capture-session report; it is diagnostic only, so a failure is ignored. */
export function reportCaptureSession(recordingId: string, body: Record<string, unknown>): void {
  rest.patch(`${recordingPath(recordingId)}/capture-session`, body).catch(() => undefined);
}

/** One batch of the capture trace. */
export type CaptureTraceBatch = { steps: string[]; error_stack?: string };

/** Sends one batch of the capture trace; fails when the backend does not take it. */
export async function sendCaptureTrace(
  recordingId: string,
  batch: CaptureTraceBatch,
): Promise<void> {
  await rest.patch(`${recordingPath(recordingId)}/capture-trace`, batch);
}

/** Records that the start failed with a capture error code; answers the updated recording. */
export async function reportClientError<T = unknown>(
  recordingId: string,
  errorCode: number,
): Promise<T> {
  const response = await rest.patch<T>(`${recordingPath(recordingId)}/client-error`, {
    error_code: errorCode,
  });
  return response.data;
}
