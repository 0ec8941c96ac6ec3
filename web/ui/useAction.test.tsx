import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useAction, type ActionOptions } from "./useAction";

/** A promise the test settles. */
function pending<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((done, fail) => {
    resolve = done;
    reject = fail;
  });
  return { promise, resolve, reject };
}

function renderAction(options: Partial<ActionOptions<string>> = {}) {
  const calls: ReturnType<typeof pending<string | null | void>>[] = [];
  const action = vi.fn((_input: string) => {
    const call = pending<string | null | void>();
    calls.push(call);
    return call.promise;
  });
  const failure = vi.fn((error: unknown) => `failed: ${String(error)}`);
  const hook = renderHook(() => useAction(action, { failure, ...options }));
  return { hook, action, calls, failure };
}

describe("useAction", () => {
  // Proves each way an action ends sets busy, the failure and the answer of run.
  it.each<
    [
      string,
      boolean,
      (call: ReturnType<typeof pending<string | null | void>>) => void,
      boolean,
      string | null,
      boolean,
    ]
  >([
    ["succeeds", false, (call) => call.resolve(), true, null, false],
    ["answers null", false, (call) => call.resolve(null), true, null, false],
    [
      "answers its own failure",
      false,
      (call) => call.resolve("Refused."),
      false,
      "Refused.",
      false,
    ],
    ["throws", false, (call) => call.reject("boom"), false, "failed: boom", false],
    ["leaves the view", true, (call) => call.resolve(), true, null, true],
    ["fails to leave the view", true, (call) => call.reject("boom"), false, "failed: boom", false],
  ])("%s", async (_name, staysBusy, settle, succeeded, error, busyAfter) => {
    const { hook, action, calls } = renderAction({ staysBusy });
    let answer: Promise<boolean> | undefined;
    act(() => {
      answer = hook.result.current.run("input");
    });
    expect(action).toHaveBeenCalledWith("input");
    expect(hook.result.current.busy).toBe(true);
    await act(async () => settle(calls[0]!));
    expect(await answer).toBe(succeeded);
    expect(hook.result.current.error).toBe(error);
    expect(hook.result.current.busy).toBe(busyAfter);
  });

  // Proves a second start while the first runs, or after the view was left, does nothing.
  it.each<[string, boolean]>([
    ["while running", false],
    ["after leaving the view", true],
  ])("refuses a second start %s", async (_name, staysBusy) => {
    const { hook, action, calls } = renderAction({ staysBusy });
    act(() => void hook.result.current.run("first"));
    if (staysBusy) await act(async () => calls[0]!.resolve());
    let second: boolean | undefined;
    await act(async () => {
      second = await hook.result.current.run("second");
    });
    expect(second).toBe(false);
    expect(action).toHaveBeenCalledTimes(1);
  });

  // Proves an action that answers its failures passes an unexpected throw on, and can run again.
  it("passes a throw on without a failure text", async () => {
    const action = vi.fn(async () => {
      throw new Error("boom");
    });
    const hook = renderHook(() => useAction(action));
    await act(async () => {
      await expect(hook.result.current.run()).rejects.toThrow("boom");
    });
    expect(hook.result.current.busy).toBe(false);
    await act(async () => {
      await expect(hook.result.current.run()).rejects.toThrow("boom");
    });
    expect(action).toHaveBeenCalledTimes(2);
  });

  // Proves a new start clears the last failure and a form check can show or clear one.
  it("clears the failure on a new start, and shows a check's failure", async () => {
    const { hook, calls } = renderAction();
    act(() => hook.result.current.setError("Fill in every field."));
    expect(hook.result.current.error).toBe("Fill in every field.");
    act(() => void hook.result.current.run("again"));
    expect(hook.result.current.error).toBeNull();
    await act(async () => calls[0]!.resolve("Refused."));
    expect(hook.result.current.error).toBe("Refused.");
    act(() => hook.result.current.setError(null));
    expect(hook.result.current.error).toBeNull();
  });
});
