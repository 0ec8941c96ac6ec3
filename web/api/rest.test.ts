import { beforeEach, describe, expect, it, vi } from "vitest";
import { sessionKeys } from "./sessionStore";

// Each test starts from fresh modules, so that the client is not loaded until a call loads it.
beforeEach(() => {
  vi.resetModules();
  localStorage.clear();
  localStorage.setItem(sessionKeys.accessToken, "tok");
  localStorage.setItem(sessionKeys.refreshToken, "refresh");
  localStorage.setItem(sessionKeys.user, JSON.stringify({ id: 1 }));
});

const storedKeys = () =>
  [sessionKeys.accessToken, sessionKeys.refreshToken, sessionKeys.user].filter(
    (key) => localStorage.getItem(key) !== null,
  );

describe("rest", () => {
  // Proves a sign-out before any call clears the storage without needing the client.
  it("clears the stored session before the client is loaded", async () => {
    const { clearSession } = await import("./rest");
    clearSession();
    expect(storedKeys()).toEqual([]);
  });

  // Proves calls go through the client's interceptors and that clearing then drops its token.
  it("loads the client on the first call and clears its renewal token", async () => {
    const { rest, clearSession } = await import("./rest");
    const { apiClient } = await import("./client");
    const { installFakeBackend } = await import("./testing/fakeBackend");
    const requests = installFakeBackend(() => ({ status: 200, data: { ok: true } }));

    const reply = await rest.get<{ ok: boolean }>("/api/v1/projects");
    expect(reply.data).toEqual({ ok: true });
    expect(requests[0]?.headers).toMatchObject({
      Authorization: "Bearer tok",
      "X-App-Type": "web",
    });

    apiClient.defaults.headers.common.Authorization = "Bearer renewed";
    clearSession();
    expect(storedKeys()).toEqual([]);
    expect(apiClient.defaults.headers.common.Authorization).toBeUndefined();
  });
});
