// The open modal layers, newest last. Only the newest is shown and hears Escape, so two dialogs
// that open together are met one at a time and one key press never closes both.

type Listener = () => void;

let layers: readonly number[] = [];
let nextLayer = 1;
const listeners = new Set<Listener>();

function notify(): void {
  for (const listener of listeners) listener();
}

/** Adds a layer on top; returns its id for `closeModalLayer`. */
export function openModalLayer(): number {
  const id = nextLayer++;
  layers = [...layers, id];
  notify();
  return id;
}

/** Removes a layer wherever it stands; the one below a closed top layer becomes the top. */
export function closeModalLayer(id: number): void {
  if (!layers.includes(id)) return;
  layers = layers.filter((layer) => layer !== id);
  notify();
}

/** The id of the top layer, or null when no modal is open. */
export function topModalLayer(): number | null {
  return layers.at(-1) ?? null;
}

/** Calls `listener` after every change; returns the unsubscribe function. */
export function subscribeModalLayers(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
