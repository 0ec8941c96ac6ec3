// The desktop shell's page runtime: window buttons and shell events. It exists only inside the
// desktop program; in a plain browser (or a web build) the import fails and callers carry on.
import { isDesktopApp } from "./config";

/** Window operations of the current window, as the shell's runtime module exports them. */
export type DesktopWindow = {
  /** Minimises the window. */
  Minimise(): Promise<void>;
  /** Maximises the window, or restores it when it is maximised. */
  ToggleMaximise(): Promise<void>;
  /** Closes the window. */
  Close(): Promise<void>;
  /** Whether the window is maximised. */
  IsMaximised(): Promise<boolean>;
};

/** The parts of the shell's runtime module that the web client uses. */
export type DesktopRuntime = {
  /** The operating system the shell runs on ("darwin", "linux", ...). */
  OS: string;
  /** The current window's operations. */
  Window: DesktopWindow;
  /** Subscription to shell events by name. */
  Events: {
    /** Calls `callback` with each payload of event `name`; returns the unsubscribe function. */
    On(name: string, callback: (payload: unknown) => void): () => void;
  };
};

let loading: Promise<DesktopRuntime | null> | null = null;

/** Loads the runtime once per page; resolves to null outside the desktop program. */
export function loadDesktopRuntime(): Promise<DesktopRuntime | null> {
  if (!isDesktopApp || typeof window === "undefined") return Promise.resolve(null);
  // The shell answers this path itself; the bundler must leave the import to the browser.
  loading ??= import(/* webpackIgnore: true */ "/__tavrel/runtime.js" as string).then(
    (module: DesktopRuntime) => module,
    () => null,
  );
  return loading;
}

/** Runs one window operation when the runtime exists; does nothing otherwise. */
export async function runWindowOperation(
  operation: "Minimise" | "ToggleMaximise" | "Close",
): Promise<void> {
  const runtime = await loadDesktopRuntime();
  try {
    await runtime?.Window[operation]();
  } catch (error) {
    console.error(error);
  }
}

/**
 * Subscribes to a shell event once the runtime has loaded; the returned function unsubscribes,
 * also when called before the runtime answered.
 */
export function onDesktopEvent(name: string, callback: (payload: unknown) => void): () => void {
  let unsubscribe: (() => void) | null = null;
  let cancelled = false;
  void loadDesktopRuntime().then((runtime) => {
    if (cancelled || !runtime) return;
    try {
      unsubscribe = runtime.Events.On(name, callback);
    } catch {
      // A shell without this event leaves the page without the subscription.
    }
  });
  return () => {
    cancelled = true;
    unsubscribe?.();
  };
}
