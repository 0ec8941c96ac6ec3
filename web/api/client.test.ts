import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient, refreshAccessToken } from "./client";
import { AUTH_EXPIRED_EVENT, PROJECT_DELETED_EVENT } from "./events";
import { DEVICE_ID_KEY } from "./device";
import { getProjectList, projectListRevision, setProjectList } from "./projectListCache";
import { beginSession, beginSignOut } from "./sessionState";
import { sessionKeys } from "./sessionStore";
import {
  deferred,
  installFakeBackend,
  tokenExpiringAt,
  type FakeReply,
} from "./testing/fakeBackend";

const NOW_MS = Date.UTC(2026, 11, 16, 10, 0, 0);
const NOW_S = NOW_MS / 1000;
const OLD = tokenExpiringAt(NOW_S - 10, "old");
const NEW = tokenExpiringAt(NOW_S + 3600, "new");

function countExpiredEvents(): { count: () => number; stop: () => void } {
  let count = 0;
  const listener = () => {
    count += 1;
  };
  window.addEventListener(AUTH_EXPIRED_EVENT, listener);
  return {
    count: () => count,
    stop: () => window.removeEventListener(AUTH_EXPIRED_EVENT, listener),
  };
}

beforeEach(() => {
  localStorage.clear();
  beginSession();
  vi.spyOn(Date, "now").mockReturnValue(NOW_MS);
  delete apiClient.defaults.headers.common.Authorization;
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("request headers", () => {
  // Proves the five identity headers are added after any others, in their fixed order and values.
  it("adds credentials and identity in order", async () => {
    localStorage.setItem(sessionKeys.accessToken, "tok");
    localStorage.setItem(DEVICE_ID_KEY, "device-1");
    const requests = installFakeBackend(() => ({ status: 200, data: {} }));
    await apiClient.get("/api/v1/auth/me", { headers: { "X-Custom": "1" } });
    const [request] = requests;
    const identity = [
      "Authorization",
      "X-App-Type",
      "X-App-Version",
      "X-App-Platform",
      "X-Device-Id",
    ];
    expect(request?.headerOrder.filter((name) => identity.includes(name))).toEqual(identity);
    expect(request?.headerOrder.indexOf("X-Custom")).toBeLessThan(
      request?.headerOrder.indexOf("Authorization") ?? -1,
    );
    expect(request?.headers).toMatchObject({
      Authorization: "Bearer tok",
      "X-App-Type": "web",
      "X-App-Version": "1.0.9",
      "X-App-Platform": "desktop",
      "X-Device-Id": "device-1",
    });
    expect(request?.withCredentials).toBe(true);
  });

  // Under the client's JSON default axios would flatten a form into a JSON text.
  it("sends a form as a form", async () => {
    const requests = installFakeBackend(() => ({ status: 200, data: {} }));
    const form = new FormData();
    form.append("file", new Blob(["x"]), "x.png");
    await apiClient.post("/api/v1/projects/p1/avatar", form);
    expect(requests[0]?.body).toBe(form);
  });

  // Proves a signed-out request carries no Authorization, even after an earlier refresh.
  it("sends no Authorization without a stored token", async () => {
    apiClient.defaults.headers.common.Authorization = "Bearer stale";
    localStorage.setItem(sessionKeys.accessToken, "tok");
    const { clearSession } = await import("./client");
    clearSession();
    const requests = installFakeBackend(() => ({ status: 200, data: {} }));
    await apiClient.get("/api/v1/projects");
    expect(requests[0]?.headers.Authorization).toBeUndefined();
  });
});

describe("401 handling", () => {
  function backend(refreshReply: () => FakeReply | Promise<FakeReply>) {
    return installFakeBackend((request) => {
      if (request.path === "/api/v1/auth/refresh") return refreshReply();
      if (request.headers.Authorization === `Bearer ${NEW}`) return { status: 200, data: "ok" };
      return { status: 401, data: { detail: "token_expired" } };
    });
  }

  // Proves concurrent 401s share one refresh and are both retried with the new token.
  it("refreshes once for two concurrent 401s", async () => {
    localStorage.setItem(sessionKeys.accessToken, OLD);
    localStorage.setItem(sessionKeys.refreshToken, "refresh-1");
    const release = deferred();
    const requests = backend(async () => {
      await release.promise;
      return { status: 200, data: { access_token: NEW, refresh_token: "refresh-2" } };
    });
    const first = apiClient.get("/api/v1/projects");
    const second = apiClient.get("/api/v1/recordings/5");
    await vi.waitFor(() =>
      expect(requests.filter((r) => r.path === "/api/v1/auth/refresh")).toHaveLength(1),
    );
    release.resolve();
    const replies = await Promise.all([first, second]);
    expect(replies.map((reply) => reply.data)).toEqual(["ok", "ok"]);
    const refreshes = requests.filter((r) => r.path === "/api/v1/auth/refresh");
    expect(refreshes).toHaveLength(1);
    expect(refreshes[0]?.body).toEqual({ refresh_token: "refresh-1" });
    expect(refreshes[0]?.headers["X-App-Type"]).toBeUndefined();
    expect(localStorage.getItem(sessionKeys.accessToken)).toBe(NEW);
    expect(localStorage.getItem(sessionKeys.refreshToken)).toBe("refresh-2");
    const retried = requests.filter((r) => r.path !== "/api/v1/auth/refresh").slice(2);
    expect(retried.map((r) => r.headers.Authorization)).toEqual([`Bearer ${NEW}`, `Bearer ${NEW}`]);
  });

  // Proves a retried request that fails with 401 again ends the session and is not retried again.
  it("ends the session on a second 401", async () => {
    localStorage.setItem(sessionKeys.accessToken, OLD);
    localStorage.setItem(sessionKeys.user, JSON.stringify({ id: "u1" }));
    const events = countExpiredEvents();
    const requests = installFakeBackend((request) =>
      request.path === "/api/v1/auth/refresh"
        ? { status: 200, data: { access_token: NEW } }
        : { status: 401 },
    );
    await expect(apiClient.get("/api/v1/projects")).rejects.toMatchObject({
      response: { status: 401 },
    });
    expect(requests.map((r) => r.path)).toEqual([
      "/api/v1/projects",
      "/api/v1/auth/refresh",
      "/api/v1/projects",
    ]);
    expect(events.count()).toBe(1);
    expect(localStorage.getItem(sessionKeys.accessToken)).toBeNull();
    expect(localStorage.getItem(sessionKeys.user)).toBeNull();
    events.stop();
  });

  // Proves a refresh that fails ends the session and fails the request with its own 401.
  it("ends the session when the refresh fails", async () => {
    localStorage.setItem(sessionKeys.accessToken, OLD);
    const events = countExpiredEvents();
    const requests = backend(() => ({ status: 401, data: { detail: "invalid_refresh" } }));
    await expect(apiClient.get("/api/v1/projects")).rejects.toMatchObject({
      response: { status: 401, data: { detail: "token_expired" } },
    });
    expect(requests.map((r) => r.path)).toEqual(["/api/v1/projects", "/api/v1/auth/refresh"]);
    expect(events.count()).toBe(1);
    expect(localStorage.getItem(sessionKeys.accessToken)).toBeNull();
    events.stop();
  });

  // Proves calls that carry their own password show their own 401 and never touch the session.
  it.each([
    "/api/v1/auth/login",
    "/api/v1/auth/register",
    "/api/v1/auth/delete-pending-account",
    "/api/v1/extension/oauth/authorize-account",
  ])("passes %s 401s through", async (path) => {
    localStorage.setItem(sessionKeys.accessToken, OLD);
    const events = countExpiredEvents();
    const requests = backend(() => ({ status: 200, data: { access_token: NEW } }));
    await expect(apiClient.post(path, {})).rejects.toMatchObject({ response: { status: 401 } });
    expect(requests.map((r) => r.path)).toEqual([path]);
    expect(events.count()).toBe(0);
    expect(localStorage.getItem(sessionKeys.accessToken)).toBe(OLD);
    events.stop();
  });

  // Proves other failures reach the caller unchanged, without a refresh.
  it("passes other statuses through", async () => {
    const requests = installFakeBackend(() => ({ status: 403, data: { detail: "forbidden" } }));
    await expect(apiClient.get("/api/v1/projects")).rejects.toMatchObject({
      response: { status: 403 },
    });
    expect(requests).toHaveLength(1);
  });
});

describe("refreshAccessToken", () => {
  // Proves the stored token is reused only with more than 720 seconds left.
  it.each([
    [721, false],
    [720, true],
    [-5, true],
  ])("with %i seconds left refreshes: %s", async (secondsLeft, refreshes) => {
    const stored = tokenExpiringAt(NOW_S + secondsLeft);
    localStorage.setItem(sessionKeys.accessToken, stored);
    const requests = installFakeBackend(() => ({ status: 200, data: { access_token: NEW } }));
    const token = await refreshAccessToken({ reuseIfFresh: true });
    expect(token).toBe(refreshes ? NEW : stored);
    expect(requests).toHaveLength(refreshes ? 1 : 0);
  });

  // Proves an empty object is sent when no refresh token is stored, and the user is stored.
  it("sends an empty body without a refresh token and stores the user", async () => {
    const requests = installFakeBackend(() => ({
      status: 200,
      data: { access_token: NEW, user: { id: "u9", email: "a@b.c", name: "A" } },
    }));
    expect(await refreshAccessToken()).toBe(NEW);
    expect(requests[0]?.body).toEqual({});
    expect(requests[0]?.withCredentials).toBe(true);
    expect(JSON.parse(localStorage.getItem(sessionKeys.user) ?? "null")).toMatchObject({
      id: "u9",
    });
  });

  // Proves a sign-out that begins during a refresh wins: the new token is thrown away.
  it("drops the result when a sign-out begins meanwhile", async () => {
    localStorage.setItem(sessionKeys.accessToken, OLD);
    const release = deferred();
    installFakeBackend(async () => {
      await release.promise;
      return { status: 200, data: { access_token: NEW } };
    });
    const pending = refreshAccessToken();
    const joined = refreshAccessToken();
    beginSignOut();
    localStorage.removeItem(sessionKeys.accessToken);
    release.resolve();
    expect(await pending).toBeNull();
    expect(await joined).toBeNull();
    expect(localStorage.getItem(sessionKeys.accessToken)).toBeNull();
    expect(await refreshAccessToken()).toBeNull();
  });
});

describe("reply handling of changes", () => {
  // Proves which successful changes empty the project lists, count a revision and announce deletions.
  it.each([
    ["DELETE", "/api/v1/projects/p2", { kept: ["p1"], revision: 1, deleted: "p2" }],
    ["DELETE", "/api/v1/master/projects/p1", { kept: ["p2"], revision: 1, deleted: "p1" }],
    ["PATCH", "/api/v1/projects/p1/parent", { kept: null, revision: 1, deleted: null }],
    ["POST", "/api/v1/projects", { kept: null, revision: 0, deleted: null }],
    ["PUT", "/api/v1/recordings/r1", { kept: null, revision: 0, deleted: null }],
    ["PATCH", "/api/v1/projects/p1", { kept: null, revision: 0, deleted: null }],
    ["GET", "/api/v1/projects", { kept: ["p1", "p2"], revision: 0, deleted: null }],
    ["POST", "/api/v1/projects/p1/members", { kept: ["p1", "p2"], revision: 0, deleted: null }],
  ] as const)("%s %s", async (method, path, expected) => {
    setProjectList("u1", "", [{ id: "p1" }, { id: "p2" }]);
    const revisionBefore = projectListRevision();
    const deleted: unknown[] = [];
    const listener = (event: Event) => deleted.push((event as CustomEvent).detail);
    window.addEventListener(PROJECT_DELETED_EVENT, listener);
    installFakeBackend(() => ({ status: 200, data: {} }));
    await apiClient.request({ method, url: path });
    window.removeEventListener(PROJECT_DELETED_EVENT, listener);
    const list = getProjectList("u1", "");
    expect(list ? list.projects.map((project) => project.id) : null).toEqual(expected.kept);
    expect(projectListRevision() - revisionBefore).toBe(expected.revision);
    expect(deleted).toEqual(expected.deleted === null ? [] : [expected.deleted]);
  });
});
