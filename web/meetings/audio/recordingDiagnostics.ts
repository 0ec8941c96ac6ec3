// Recording diagnostics for support: when switched on in local storage, every event of a live
// session is written to the console and the last 200 are kept in local storage.
import { readItem, writeItem } from "@/lib/storage";
import { audioDefaults } from "./audioDefaults";
import type { AudioCapture } from "./capture";
import { peakOf } from "./stallDetector";
import { pageTimers, type Timers } from "./timers";

const CONSOLE_PREFIX = "[Tavrel recording-diag]";
const LIVE_SESSION_ID = /^[0-9a-f]{32}$/i;

/** Whether the user switched recording diagnostics on. */
export function recordingDiagnosticsEnabled(): boolean {
  return readItem(audioDefaults.diagnosticsFlagKey) === "1";
}

/** Events the diagnostics record. */
export type DiagnosticsEvent =
  | "start"
  | "heartbeat"
  | "track_mute"
  | "track_unmute"
  | "track_ended"
  | "context_state"
  | "visibility"
  | "pagehide"
  | "pageshow"
  | "socket_connected"
  | "socket_close"
  | "socket_error"
  | "pause"
  | "resume"
  | "stop";

/** What the recorder knows of its socket and sending at the time of an entry. */
export type RecorderSnapshot = {
  recorderState: string;
  chunkCount: number;
  chunkBytes: number;
  sentBytes: number;
  chunkIdleMs: number | null;
  sendIdleMs: number | null;
  socketState: string | null;
  bufferedBytes: number | null;
};

/** How a socket closed, given with "socket_close". */
export type SocketCloseDetails = { closeCode: number | null; closeWasClean: boolean | null };

/** One kept entry. */
export type DiagnosticsEntry = RecorderSnapshot &
  SocketCloseDetails & {
    at: string;
    mode: "live";
    event: DiagnosticsEvent;
    session: string | null;
    gapMs: number | null;
    visibility: string;
    tracks: { muted: boolean; enabled: boolean; state: string }[];
    contextState: string | null;
    contextTime: number | null;
    sampleRate: number | null;
    audioFrames: number;
    zeroFrames: number;
    peak: number;
    audioIdleMs: number | null;
  };

/** What the diagnostics read of the recorder. */
export type RecordingDiagnosticsOptions = {
  capture(): AudioCapture | null;
  snapshot(): RecorderSnapshot;
  /** The live session id given by the server, if any. */
  liveSessionId(): string | null;
  /** Switched on; read from local storage unless given. */
  enabled?: boolean;
  timers?: Timers;
};

const TRACK_EVENTS = ["mute", "unmute", "ended"] as const;

/** The diagnostics of one recording session. */
export class RecordingDiagnostics {
  readonly enabled: boolean;
  private readonly timers: Timers;
  private heartbeat: unknown = null;
  private detach: (() => void)[] = [];
  private lastEntryAt: number | null = null;
  private lastAudioAt: number | null = null;
  private audioFrames = 0;
  private zeroFrames = 0;
  private peak = 0;

  constructor(private readonly options: RecordingDiagnosticsOptions) {
    this.enabled = options.enabled ?? recordingDiagnosticsEnabled();
    this.timers = options.timers ?? pageTimers;
  }

  /** Listens to the capture and the page and logs "start". */
  start(): void {
    if (!this.enabled) return;
    this.attach();
    this.log("start");
  }

  /** Listens to the session's capture again after a source change. */
  restart(): void {
    if (!this.enabled) return;
    this.stop();
    this.attach();
  }

  /** Stops listening. */
  stop(): void {
    for (const undo of this.detach) undo();
    this.detach = [];
    if (this.heartbeat !== null) this.timers.clearInterval(this.heartbeat);
    this.heartbeat = null;
  }

  /** Counts one audio block (called by the audio path). */
  onAudioBlock(block: Float32Array): void {
    if (!this.enabled) return;
    const peak = peakOf(block);
    this.audioFrames += 1;
    if (peak === 0) this.zeroFrames += 1;
    if (peak > this.peak) this.peak = peak;
    this.lastAudioAt = this.timers.now();
  }

  /** Writes one entry to the console and the kept log. */
  log(event: DiagnosticsEvent, close?: SocketCloseDetails): void {
    if (!this.enabled) return;
    const entry = this.entry(event, close);
    console.info(`${CONSOLE_PREFIX} ${JSON.stringify(entry)}`);
    appendToLog(entry);
  }

  private entry(event: DiagnosticsEvent, close: SocketCloseDetails | undefined): DiagnosticsEntry {
    const now = this.timers.now();
    const capture = this.options.capture();
    const context = capture?.audioContext ?? null;
    const session = this.options.liveSessionId();
    const entry: DiagnosticsEntry = {
      at: new Date().toISOString(),
      mode: "live",
      event,
      session: session && LIVE_SESSION_ID.test(session) ? session : null,
      gapMs: this.lastEntryAt === null ? null : Math.round(now - this.lastEntryAt),
      visibility: globalThis.document?.visibilityState ?? "unknown",
      tracks: (capture?.probeSources() ?? []).flatMap(({ track }) =>
        track ? [{ muted: track.muted, enabled: track.enabled, state: track.readyState }] : [],
      ),
      contextState: context?.state ?? null,
      contextTime: context?.currentTime ?? null,
      sampleRate: context?.sampleRate ?? null,
      ...this.options.snapshot(),
      audioFrames: this.audioFrames,
      zeroFrames: this.zeroFrames,
      peak: this.peak,
      audioIdleMs: this.lastAudioAt === null ? null : Math.round(now - this.lastAudioAt),
      closeCode: close?.closeCode ?? null,
      closeWasClean: close?.closeWasClean ?? null,
    };
    this.lastEntryAt = now;
    this.peak = 0;
    return entry;
  }

  private attach(): void {
    const capture = this.options.capture();
    const track = capture?.inputTrack;
    for (const name of TRACK_EVENTS) {
      const event = `track_${name}` as const;
      this.listen(track, name, () => this.log(event));
    }
    this.listen(capture?.audioContext, "statechange", () => this.log("context_state"));
    this.listen(globalThis.document, "visibilitychange", () => this.log("visibility"));
    this.listen(globalThis.window, "pagehide", () => this.log("pagehide"));
    this.listen(globalThis.window, "pageshow", () => this.log("pageshow"));
    this.heartbeat = this.timers.setInterval(
      () => this.log("heartbeat"),
      audioDefaults.diagnosticsHeartbeatMs,
    );
  }

  private listen(target: EventTarget | null | undefined, type: string, handler: () => void): void {
    if (!target) return;
    target.addEventListener(type, handler);
    this.detach.push(() => target.removeEventListener(type, handler));
  }
}

/** The kept entries, oldest first. */
export function readDiagnosticsLog(): DiagnosticsEntry[] {
  const stored = readItem(audioDefaults.diagnosticsLogKey);
  if (!stored) return [];
  try {
    const parsed: unknown = JSON.parse(stored);
    return Array.isArray(parsed) ? (parsed as DiagnosticsEntry[]) : [];
  } catch {
    // A damaged log is started again rather than blocking the new entries.
    return [];
  }
}

function appendToLog(entry: DiagnosticsEntry): void {
  const kept = [...readDiagnosticsLog(), entry].slice(-audioDefaults.diagnosticsLogLimit);
  writeItem(audioDefaults.diagnosticsLogKey, JSON.stringify(kept));
}
