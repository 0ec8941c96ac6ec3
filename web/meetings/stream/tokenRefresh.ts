// Both sockets renew the token they opened with, so the server never holds an expired one.

export const TOKEN_REFRESH_MS = 600_000;

/**
 * Every 600 seconds gets a fresh token and hands it to `deliver` (which sends "auth_refresh" when
 * its socket is still the current one and open). A failed renewal is reported to `onFailure` and
 * the next round tries again. Returns the function that stops the timer.
 */
export function startTokenRefresh(
  getToken: () => Promise<string | null>,
  deliver: (token: string) => void,
  onFailure: (error: unknown) => void = () => undefined,
): () => void {
  let stopped = false;
  const timer = setInterval(() => {
    void getToken()
      .then((token) => {
        if (!stopped && token) deliver(token);
      })
      // The next round tries again; the caller decides whether a failure is worth a trace line.
      .catch(onFailure);
  }, TOKEN_REFRESH_MS);
  return () => {
    stopped = true;
    clearInterval(timer);
  };
}
