// A WebSocket written to the browser's contract (ready states, events, close codes) whose server
// side the test plays: it opens, receives frames, fails or closes when the test says so.

export class FakeWebSocket extends EventTarget {
  static readonly CONNECTING = 0;
  static readonly OPEN = 1;
  static readonly CLOSING = 2;
  static readonly CLOSED = 3;
  readonly CONNECTING = 0;
  readonly OPEN = 1;
  readonly CLOSING = 2;
  readonly CLOSED = 3;

  readyState = FakeWebSocket.CONNECTING;
  binaryType: BinaryType = "blob";
  /** Everything the client sent: JSON frames parsed, binary messages as they came. */
  readonly sent: unknown[] = [];
  /** The code and reason of the client's own close, when it closed. */
  closedByClient: { code: number | undefined; reason: string | undefined } | null = null;
  /** Answer every "ping" with a "pong", as a live server does. */
  answersPings = false;

  constructor(readonly url: string) {
    super();
  }

  /** The JSON frames sent, in order. */
  get frames(): Array<{ type: string; [field: string]: unknown }> {
    return this.sent.filter(
      (item): item is { type: string } =>
        typeof item === "object" && item !== null && "type" in item,
    );
  }

  /** The types of the JSON frames sent, in order. */
  get frameTypes(): string[] {
    return this.frames.map((frame) => frame.type);
  }

  send(data: string | ArrayBuffer | ArrayBufferView): void {
    if (this.readyState === FakeWebSocket.CONNECTING) {
      throw new DOMException("Still in CONNECTING state.", "InvalidStateError");
    }
    if (this.readyState !== FakeWebSocket.OPEN) return;
    const item: unknown = typeof data === "string" ? JSON.parse(data) : data;
    this.sent.push(item);
    if (this.answersPings && (item as { type?: unknown }).type === "ping") {
      void Promise.resolve().then(() => this.receive({ type: "pong" }));
    }
  }

  close(code?: number, reason?: string): void {
    if (this.readyState >= FakeWebSocket.CLOSING) return;
    this.closedByClient = { code, reason };
    this.readyState = FakeWebSocket.CLOSING;
    // The browser reports the close later, as its own task.
    void Promise.resolve().then(() => this.finishClose(code ?? 1005, reason ?? "", true));
  }

  // The server side, played by the test.

  /** The connection opens. */
  open(): void {
    this.readyState = FakeWebSocket.OPEN;
    this.dispatchEvent(new Event("open"));
  }

  /** A text message arrives: an object is sent as JSON, a string as it is. */
  receive(frame: object | string): void {
    const data = typeof frame === "string" ? frame : JSON.stringify(frame);
    this.dispatchEvent(new MessageEvent("message", { data }));
  }

  /** The server (or the network) closes the connection. */
  serverClose(code: number, reason = "", wasClean = code !== 1006): void {
    this.finishClose(code, reason, wasClean);
  }

  /** The connection fails: an error event, then a close with 1006. */
  fail(): void {
    this.dispatchEvent(new Event("error"));
    this.finishClose(1006, "", false);
  }

  private finishClose(code: number, reason: string, wasClean: boolean): void {
    if (this.readyState === FakeWebSocket.CLOSED) return;
    this.readyState = FakeWebSocket.CLOSED;
    this.dispatchEvent(new CloseEvent("close", { code, reason, wasClean }));
  }
}

/** Hands out fake sockets and keeps them in order of creation. */
export class FakeSocketFactory {
  readonly sockets: FakeWebSocket[] = [];

  readonly create = (url: string): WebSocket => {
    const socket = new FakeWebSocket(url);
    this.sockets.push(socket);
    return socket as unknown as WebSocket;
  };

  /** The socket created last. */
  get last(): FakeWebSocket {
    const socket = this.sockets.at(-1);
    if (socket === undefined) throw new Error("No socket was created.");
    return socket;
  }
}
