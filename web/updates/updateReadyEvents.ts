// Both ways a ready release is announced: the shell's updater event and a window event of the
// same name (which the update button sends after a manual check found a release).
import { onDesktopEvent } from "@/lib/desktop-runtime";
import { updateReadyEvent } from "./updateApi";

/** Calls `listener` on every announcement of a ready release; returns the unsubscribe function. */
export function onUpdateReady(listener: () => void): () => void {
  const fromWindow = () => listener();
  window.addEventListener(updateReadyEvent, fromWindow);
  const stopShell = onDesktopEvent(updateReadyEvent, () => listener());
  return () => {
    window.removeEventListener(updateReadyEvent, fromWindow);
    stopShell();
  };
}

/** Tells every update component on this page to read the state again. */
export function announceUpdateReady(): void {
  window.dispatchEvent(new Event(updateReadyEvent));
}
