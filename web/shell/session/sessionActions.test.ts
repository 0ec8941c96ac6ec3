import { beforeEach, describe, expect, it } from "vitest";
import { beginSession, sessionCounter } from "@/api/sessionState";
import { sessionKeys } from "@/api/sessionStore";
import { deferred, installFakeBackend } from "@/api/testing/fakeBackend";
import {
  applySessionReply,
  requestNewAccount,
  restoreSession,
  signInWithPassword,
  signOutSession,
} from "./sessionActions";

const USER = { id: "u1", email: "ann@example.com", name: "Ann" };
const LAYOUT = { version: 1, layout: { global: {} } };

beforeEach(() => {
  localStorage.clear();
  beginSession();
});

describe("restoreSession", () => {
  // Proves each stored state restores to the right user, with or without asking the backend.
  it.each([
    ["no token", { user: JSON.stringify(USER) }, { status: 200, data: USER }, null, []],
    ["a stored record", { token: "t", user: JSON.stringify(USER) }, null, "u1", []],
    [
      "a record that does not parse",
      { token: "t", user: "{broken" },
      { status: 200, data: { ...USER, id: "u2" } },
      "u2",
      ["/api/v1/auth/me"],
    ],
    [
      "a record without id",
      { token: "t", user: JSON.stringify({ name: "x" }) },
      { status: 200, data: USER },
      "u1",
      ["/api/v1/auth/me"],
    ],
    ["a rejected token", { token: "t" }, { status: 403 }, null, ["/api/v1/auth/me"]],
  ] as const)("%s", async (_name, stored, reply, expectedId, expectedPaths) => {
    if ("token" in stored) localStorage.setItem(sessionKeys.accessToken, stored.token);
    if ("user" in stored) localStorage.setItem(sessionKeys.user, stored.user);
    const requests = installFakeBackend(() => reply ?? { status: 500 });
    const result = await restoreSession();
    expect(result === null ? null : result === "superseded" ? result : result.id).toBe(expectedId);
    expect(requests.map((r) => r.path)).toEqual(expectedPaths);
    if (expectedId === null) {
      expect(localStorage.getItem(sessionKeys.accessToken)).toBeNull();
      expect(localStorage.getItem(sessionKeys.user)).toBeNull();
    } else {
      expect(JSON.parse(localStorage.getItem(sessionKeys.user) ?? "{}").id).toBe(expectedId);
    }
  });
});

describe("applying a session", () => {
  // Proves sign-in stores the tokens and user, starts a new session and mirrors the dock layout.
  it("stores the reply and reports a demanded password change", async () => {
    localStorage.setItem(sessionKeys.styleFetchedAt, "123");
    localStorage.setItem(sessionKeys.refreshToken, "older");
    installFakeBackend((request) => {
      expect(request.body).toEqual({ email: "ann@example.com", password: "pw" });
      return {
        status: 200,
        data: {
          access_token: "a1",
          user: { ...USER, recording_dock_layout: LAYOUT },
          force_change_password: true,
        },
      };
    });
    const before = sessionCounter();
    const result = await signInWithPassword("ann@example.com", "pw");
    expect(result.forceChangePassword).toBe(true);
    expect(sessionCounter()).toBe(before + 1);
    expect(localStorage.getItem(sessionKeys.accessToken)).toBe("a1");
    expect(localStorage.getItem(sessionKeys.refreshToken)).toBe("older");
    expect(localStorage.getItem(sessionKeys.styleFetchedAt)).toBeNull();
    expect(JSON.parse(localStorage.getItem(`${sessionKeys.dockLayoutPrefix}u1`) ?? "null")).toEqual(
      LAYOUT,
    );
  });

  // Proves a layout that is not version 1 with an object removes the mirrored copy.
  it.each([
    ["version 2", { version: 2, layout: {} }],
    ["a list as layout", { version: 1, layout: [] }],
    ["no layout", undefined],
  ])("removes the mirrored layout for %s", (_name, layout) => {
    localStorage.setItem(`${sessionKeys.dockLayoutPrefix}u1`, JSON.stringify(LAYOUT));
    applySessionReply({ access_token: "a", user: { ...USER, recording_dock_layout: layout } });
    expect(localStorage.getItem(`${sessionKeys.dockLayoutPrefix}u1`)).toBeNull();
  });

  // Proves an account request leaves the visitor signed out.
  it("clears the session after an account request", async () => {
    localStorage.setItem(sessionKeys.accessToken, "someone-else");
    const requests = installFakeBackend(() => ({ status: 201, data: { id: "new" } }));
    await requestNewAccount("b@example.com", "Bea", "longpassword");
    expect(requests[0]?.body).toEqual({
      email: "b@example.com",
      name: "Bea",
      password: "longpassword",
    });
    expect(localStorage.getItem(sessionKeys.accessToken)).toBeNull();
  });
});

describe("signOutSession", () => {
  // Proves sign-out clears at once and tells the backend with the token stored before.
  it("sends the saved token with a 3-second time-out", async () => {
    localStorage.setItem(sessionKeys.accessToken, "saved");
    localStorage.setItem(sessionKeys.user, JSON.stringify(USER));
    const release = deferred();
    const requests = installFakeBackend(async () => {
      await release.promise;
      return { status: 500 };
    });
    const before = sessionCounter();
    const done = signOutSession();
    expect(localStorage.getItem(sessionKeys.accessToken)).toBeNull();
    expect(localStorage.getItem(sessionKeys.user)).toBeNull();
    expect(sessionCounter()).toBe(before + 1);
    release.resolve();
    await expect(done).resolves.toBeUndefined();
    expect(requests).toHaveLength(1);
    expect(requests[0]).toMatchObject({
      method: "POST",
      path: "/api/v1/auth/logout",
      timeout: 3000,
      body: undefined,
    });
    expect(requests[0]?.headers.Authorization).toBe("Bearer saved");
  });
});
