// The HTTP client replaced by a recorder, for tests that fix what each call sends and how the
// reply shapes the server may use are read. A test mocks "./rest" with `recordingRest()` and reads
// `sent`.

/** Every call made, as [method, ...arguments], and the reply each one gets. */
export const sent = { calls: [] as unknown[][], reply: undefined as unknown };

/** A stand-in for the `rest` module whose methods record into `sent`. */
export function recordingRest() {
  const record =
    (method: string) =>
    (...args: unknown[]) => {
      sent.calls.push([method, ...args]);
      return Promise.resolve({ data: sent.reply });
    };
  return {
    rest: {
      get: record("get"),
      post: record("post"),
      put: record("put"),
      patch: record("patch"),
      delete: record("delete"),
    },
  };
}

/** Forgets the calls and the reply. */
export function resetSent(): void {
  sent.calls = [];
  sent.reply = undefined;
}
