// Notices an owner socket that died without a close event: a frozen or sleeping page, a lost
// network, a timer that stopped firing. Every 15 seconds, and on page lifecycle events, it pings
// the server and expects a pong on the same socket within 15 seconds.

/** What starts a check. "heartbeat" is the regular one; "timer_gap" follows a late pong timer. */
export type WatchdogEvent =
  | "heartbeat"
  | "timer_gap"
  | "visibilitychange"
  | "freeze"
  | "resume"
  | "pageshow"
  | "pagehide"
  | "online"
  | "offline"
  | "focus";

export const HEARTBEAT_MS = 15_000;
export const PONG_TIMEOUT_MS = 15_000;
/** A pong timer that fired later than this was delayed itself: the page was not running. */
const TIMER_GAP_MS = 16_000;
/** A heartbeat this long after the previous check means the page was asleep. */
const SLEEP_GAP_MS = 30_000;
/** Lifecycle events come in bursts; one check per burst is enough. */
const BURST_MS = 1_000;

/** What the watchdog reads and does; the owner socket provides it. */
export type WatchdogHooks = {
  isStopping(): boolean;
  isReconnecting(): boolean;
  isSocketOpen(): boolean;
  /** Sends "ping" and "audio_stats"; returns the socket they went out on, or null. */
  sendPing(): WebSocket | null;
  forceReconnect(reason: string): void;
  /** Whether audio flows; false makes a pong after a suspicious check recover the microphone. */
  isAudioRunning(): boolean;
  isPaused(): boolean;
  recoverMicrophone(reason: string): void;
  /** A pagehide not kept in the back-forward cache: the page is going away. */
  onPageLeaving(): void;
  /** The socket and audio state for a trace line. */
  describe(): string;
  trace(line: string): void;
};

/** Where page lifecycle events come from; the browser's own by default. */
export type PageEventSource = { window: Window; document: Document };

const DOCUMENT_EVENTS: WatchdogEvent[] = ["visibilitychange", "freeze", "resume"];
const WINDOW_EVENTS: WatchdogEvent[] = ["pageshow", "pagehide", "online", "offline", "focus"];

export class ConnectionWatchdog {
  private lastCheckAt = Date.now();
  private lastSuspiciousAt = Number.NEGATIVE_INFINITY;
  private ping: { socket: WebSocket; sentAt: number; suspicious: boolean } | null = null;
  private pongTimer: ReturnType<typeof setTimeout> | null = null;
  private heartbeat: ReturnType<typeof setInterval> | null = null;
  private listening = false;

  constructor(
    private readonly hooks: WatchdogHooks,
    private readonly page: PageEventSource | null = typeof window === "undefined"
      ? null
      : { window, document },
  ) {}

  /** Starts listening to page events (they matter while reconnecting, too). */
  listen(): void {
    if (this.listening || this.page === null) return;
    this.listening = true;
    for (const name of DOCUMENT_EVENTS) this.page.document.addEventListener(name, this.onPageEvent);
    for (const name of WINDOW_EVENTS) this.page.window.addEventListener(name, this.onPageEvent);
  }

  /** Starts the 15-second heartbeat. */
  startHeartbeat(): void {
    this.stopHeartbeat();
    this.lastCheckAt = Date.now();
    this.heartbeat = setInterval(() => this.check("heartbeat"), HEARTBEAT_MS);
  }

  /** Stops the heartbeat and forgets the outstanding ping. */
  stopHeartbeat(): void {
    if (this.heartbeat !== null) clearInterval(this.heartbeat);
    this.heartbeat = null;
    this.forgetPing();
  }

  /** Stops everything. */
  stop(): void {
    this.stopHeartbeat();
    if (!this.listening || this.page === null) return;
    this.listening = false;
    for (const name of DOCUMENT_EVENTS) {
      this.page.document.removeEventListener(name, this.onPageEvent);
    }
    for (const name of WINDOW_EVENTS) this.page.window.removeEventListener(name, this.onPageEvent);
  }

  /** A "pong" arrived on `socket`. */
  pong(socket: WebSocket): void {
    const ping = this.ping;
    if (ping === null || ping.socket !== socket) return;
    this.forgetPing();
    if (ping.suspicious && !this.hooks.isAudioRunning() && !this.hooks.isPaused()) {
      if (!this.hooks.isStopping()) this.hooks.recoverMicrophone("no audio after a wake-up");
    }
  }

  /** Runs one check. */
  check(event: WatchdogEvent): void {
    const now = Date.now();
    const gap = now - this.lastCheckAt;
    this.lastCheckAt = now;
    const suspicious = event !== "heartbeat" || gap > SLEEP_GAP_MS;
    const visibility = this.page?.document.visibilityState ?? "unknown";
    this.hooks.trace(
      `Kiểm tra kết nối: ${event}; visibility=${visibility}; online=${navigatorOnline()}; ` +
        `gap=${gap}ms; ${this.hooks.describe()}`,
    );
    if (suspicious) {
      if (now - this.lastSuspiciousAt < BURST_MS) return;
      this.lastSuspiciousAt = now;
      this.forgetPing();
    }
    if (event === "freeze" || event === "pagehide" || event === "offline") return;
    if (this.hooks.isStopping() || !navigatorOnline()) return;
    if (this.hooks.isReconnecting() || !this.hooks.isSocketOpen()) {
      if (suspicious) this.hooks.forceReconnect(`watchdog ${event}`);
      return;
    }
    if (this.ping !== null) return;
    const socket = this.hooks.sendPing();
    if (socket === null) return;
    this.ping = { socket, sentAt: now, suspicious };
    this.pongTimer = setTimeout(() => this.pongOverdue(), PONG_TIMEOUT_MS);
  }

  private pongOverdue(): void {
    const ping = this.ping;
    this.pongTimer = null;
    if (ping === null) return;
    this.ping = null;
    const waited = Date.now() - ping.sentAt;
    if (waited > TIMER_GAP_MS) {
      this.hooks.trace(`Bộ hẹn giờ bị trễ ${waited}ms; kiểm tra lại kết nối`);
      this.check("timer_gap");
    } else {
      this.hooks.trace(`Không nhận được pong sau ${waited}ms; kết nối lại`);
      this.hooks.forceReconnect("pong timeout");
    }
  }

  private forgetPing(): void {
    if (this.pongTimer !== null) clearTimeout(this.pongTimer);
    this.pongTimer = null;
    this.ping = null;
  }

  private readonly onPageEvent = (event: Event): void => {
    const name = event.type as WatchdogEvent;
    const visible = this.page?.document.visibilityState === "visible";
    if ((name === "visibilitychange" || name === "focus") && !visible) return;
    if (name === "pagehide" && !(event as PageTransitionEvent).persisted) {
      this.check(name);
      this.stop();
      this.hooks.onPageLeaving();
      return;
    }
    this.check(name);
  };
}

function navigatorOnline(): boolean {
  return typeof navigator === "undefined" || navigator.onLine !== false;
}
