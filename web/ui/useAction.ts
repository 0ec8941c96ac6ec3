"use client";

// The busy flag and the failure of one action the user starts (a save, a delete, a sign-in): it
// runs once at a time, and its failure becomes what the view shows.
import { useRef, useState } from "react";

/** How an action's failure reads and whether it leaves the view. */
export type ActionOptions<E> = {
  /** What a thrown failure shows; without it a throw reaches the caller of `run` (for actions
   *  that answer their failures rather than throw them). */
  failure?(error: unknown): E;
  /** The action leaves the view (it navigates away or closes it): once it succeeds the action
   *  stays busy, so nothing starts it again meanwhile. */
  staysBusy?: boolean;
};

/** An action's state and its start. */
export type Action<A extends unknown[], E> = {
  busy: boolean;
  /** The last failure, cleared when the action starts again. */
  error: E | null;
  /** Runs the action unless it is running; answers whether it succeeded. */
  run(...args: A): Promise<boolean>;
  /** Shows a failure found before running (a form check), or clears it with null. */
  setError(error: E | null): void;
};

/**
 * `action` resolves with nothing when it succeeds, or with the failure it chose to show; a
 * thrown failure goes through `options.failure`.
 */
export function useAction<A extends unknown[], E = string>(
  action: (...args: A) => Promise<E | null | void>,
  options: ActionOptions<E> = {},
): Action<A, E> {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<E | null>(null);
  const running = useRef(false);
  const run = async (...args: A) => {
    if (running.current) return false;
    running.current = true;
    setBusy(true);
    setError(null);
    const stop = () => {
      running.current = false;
      setBusy(false);
    };
    let failed: E | null;
    try {
      failed = (await action(...args)) ?? null;
    } catch (thrown) {
      if (options.failure === undefined) {
        stop();
        throw thrown;
      }
      failed = options.failure(thrown);
    }
    if (failed !== null || options.staysBusy !== true) stop();
    setError(failed);
    return failed === null;
  };
  return { busy, error, run, setError };
}
