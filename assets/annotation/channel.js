// The annotation channel: one BroadcastChannel shared by the overlay, toolbox, webcam and check
// pages and the web client's annotation bridge. A message is a plain object whose `t` names its
// type; the builders here are the only places that shape one, so senders and receivers agree.

/** Name of the channel every participant opens. */
export const CHANNEL_NAME = "tavrel-annotation";

/** Opens the channel (a page never receives what it posts itself). */
export function openChannel() {
  return new BroadcastChannel(CHANNEL_NAME);
}

/**
 * The style the overlay and the toolbox both start with, so that neither depends on the other's
 * first message.
 */
export const DEFAULT_STYLE = Object.freeze({ tool: "pen", color: "#ff3b30", width: 0.006 });

/** The value of `t` for each message type. */
export const TYPE = Object.freeze({
  style: "style",
  undo: "undo",
  redo: "redo",
  clear: "clear",
  history: "history",
  zoom: "zoom",
  zoomClear: "zoom_clear",
  closed: "closed",
  drawing: "drawing",
  key: "key",
  webcamClosed: "webcam_closed",
});

/** One builder per message type, named as in TYPE. */
export const message = Object.freeze({
  /** The toolbox's tool, colour and stroke width (a fraction of the overlay height). */
  style: ({ tool, color, width }) => ({ t: TYPE.style, tool, color, width }),
  undo: () => ({ t: TYPE.undo }),
  redo: () => ({ t: TYPE.redo }),
  clear: () => ({ t: TYPE.clear }),
  /** The overlay's undo state, which enables the toolbox's Undo and Redo. */
  history: (canUndo, canRedo) => ({ t: TYPE.history, canUndo, canRedo }),
  /** A zoom region, each field a fraction of the overlay's width or height. */
  zoom: ({ x, y, w, h }) => ({ t: TYPE.zoom, rect: { x, y, w, h } }),
  zoomClear: () => ({ t: TYPE.zoomClear }),
  closed: () => ({ t: TYPE.closed }),
  /** Asks the toolbox to switch drawing; only `false` is ever sent. */
  drawing: (on) => ({ t: TYPE.drawing, on }),
  /** A key pressed in the overlay, by its keyboard event code, for the toolbox's shortcuts. */
  key: (code) => ({ t: TYPE.key, code }),
  webcamClosed: () => ({ t: TYPE.webcamClosed }),
});
