// The shell's page runtime. Pages load it with import("/__tavrel/runtime.js"); in a plain browser
// the module is missing and pages carry on without it.
const windowBase = "/__tavrel/window/";

async function call(operation, body = {}) {
  const response = await fetch(windowBase + operation, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  if (!response.ok) {
    throw new Error(`Window.${operation}: ${response.status} ${await response.text()}`);
  }
  return response.json();
}

const done = () => undefined;

export const OS = "linux";

export const Window = {
  Position: () => call("position"),
  SetPosition: (x, y) => call("set-position", { x, y }).then(done),
  Size: () => call("size"),
  SetSize: (width, height) => call("set-size", { width, height }).then(done),
  WorkArea: () => call("work-area"),
  Minimise: () => call("minimise").then(done),
  ToggleMaximise: () => call("toggle-maximise").then(done),
  Close: () => call("close").then(done),
  IsMaximised: () => call("is-maximised").then((answer) => answer.maximised),
};

const listeners = new Map();

export const Events = {
  On(name, callback) {
    if (!listeners.has(name)) listeners.set(name, new Set());
    // A wrapper per subscription, so that subscribing one callback twice needs two unsubscribes.
    const entry = (payload) => callback(payload);
    listeners.get(name).add(entry);
    return () => {
      listeners.get(name)?.delete(entry);
    };
  },
};

// The shell delivers an emitted event by calling this with its name and parsed payload.
Object.defineProperty(globalThis, "__tavrelDispatch", {
  value(name, payload) {
    for (const listener of [...(listeners.get(name) ?? [])]) {
      try {
        listener(payload);
      } catch (error) {
        console.error(error);
      }
    }
  },
});

// Drag regions and edge resizing: the nearest element that sets --tavrel-drag decides (custom
// properties inherit), and a press near the edge of a frameless resizable window resizes it.
const resizeBorder = 5;
const frame = call("frame").catch(() => ({ edgeResizing: false }));

function onDragRegion(target) {
  const element = target instanceof Element ? target : target?.parentElement;
  if (!element) return false;
  return getComputedStyle(element).getPropertyValue("--tavrel-drag").trim() === "drag";
}

function nearEdge(event) {
  return (
    event.clientX < resizeBorder ||
    event.clientY < resizeBorder ||
    event.clientX >= innerWidth - resizeBorder ||
    event.clientY >= innerHeight - resizeBorder
  );
}

document.addEventListener(
  "mousedown",
  async (event) => {
    if (event.button !== 0) return;
    const drag = onDragRegion(event.target);
    if (drag) event.preventDefault();
    if (!drag && !(nearEdge(event) && (await frame).edgeResizing)) return;
    call("press", { x: event.clientX, y: event.clientY, drag }).catch(console.error);
  },
  true,
);
