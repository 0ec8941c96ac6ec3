import { describe, expect, it } from "vitest";
import { DEVICE_ID_KEY, getDeviceId, isValidDeviceId } from "./device";
import { resolveAvatarUrl, resolveMediaUrl } from "./media";
import { streamHttpUrls, streamUrls } from "./stream";
import { secondsUntilExpiry } from "./token";
import { tokenExpiringAt } from "./testing/fakeBackend";

describe("secondsUntilExpiry", () => {
  const now = 1_700_000_000_000;
  const encode = (claims: string) =>
    `h.${btoa(claims).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "")}.s`;
  // Proves the expiry is read from the token's middle part and anything unreadable gives null.
  it.each([
    ["a token expiring in 90 s", tokenExpiringAt(now / 1000 + 90), 90],
    ["an expired token", tokenExpiringAt(now / 1000 - 30), -30],
    ["base64url characters", encode('{"exp":1700000100,"n":"??>>"}'), 100],
    ["exp as text", encode('{"exp":"1700000100"}'), null],
    ["no exp", encode('{"sub":"u"}'), null],
    ["payload not JSON", encode("not json"), null],
    ["payload not base64", "h.@@@.s", null],
    ["a single part", "opaque", null],
    ["JSON null", encode("null"), null],
  ])("%s", (_name, token, expected) => {
    expect(secondsUntilExpiry(token, now)).toBe(expected);
  });
});

describe("getDeviceId", () => {
  // Proves valid stored identifiers are kept and invalid ones replaced by a stored new one.
  it.each([
    ["a UUID", "3f2c1a7e-8b1d-4c55-9f0a-1b2c3d4e5f60", true],
    ["the allowed punctuation", "host.a_b:c-d", true],
    ["100 characters", "a".repeat(100), true],
    ["101 characters", "a".repeat(101), false],
    ["a space", "abc def", false],
    ["empty", "", false],
    ["a slash", "a/b", false],
  ])("%s", (_name, stored, kept) => {
    localStorage.clear();
    localStorage.setItem(DEVICE_ID_KEY, stored);
    const id = getDeviceId(localStorage);
    expect(id === stored).toBe(kept);
    expect(id !== null && isValidDeviceId(id)).toBe(true);
    expect(localStorage.getItem(DEVICE_ID_KEY)).toBe(id);
  });

  // Proves a new identifier stays the same on the next call.
  it("keeps a new identifier", () => {
    localStorage.clear();
    const first = getDeviceId(localStorage);
    expect(getDeviceId(localStorage)).toBe(first);
  });

  // Proves a storage that refuses access gives no identifier instead of an exception.
  it("gives null when storage fails", () => {
    const refusing = {
      getItem: () => {
        throw new Error("denied");
      },
    } as unknown as Storage;
    expect(getDeviceId(refusing)).toBeNull();
    expect(getDeviceId(null)).toBeNull();
  });
});

describe("resolveMediaUrl", () => {
  const api = "https://api.example";
  // Proves which image addresses gain the API origin.
  it.each([
    ["", ""],
    ["  ", ""],
    ["https://cdn.example/a.png", "https://cdn.example/a.png"],
    ["HTTP://cdn.example/a.png", "HTTP://cdn.example/a.png"],
    ["data:image/png;base64,AA", "data:image/png;base64,AA"],
    ["Blob:abc", "Blob:abc"],
    [" /uploads/a.png ", "https://api.example/uploads/a.png"],
    ["/project-design-assets/x.svg", "https://api.example/project-design-assets/x.svg"],
    ["/other/a.png", "/other/a.png"],
    ["uploads/a.png", "uploads/a.png"],
  ])("%j", (value, expected) => {
    expect(resolveMediaUrl(value, api)).toBe(expected);
  });

  // Proves avatar paths are served from the API origin and unusable values give no picture.
  it.each([
    [null, null],
    ["", null],
    ["/avatars/1.png", "https://api.example/avatars/1.png"],
    ["https://x/y.png", "https://x/y.png"],
    ["avatars/1.png", null],
  ])("avatar %j", (value, expected) => {
    expect(resolveAvatarUrl(value, api)).toBe(expected);
  });
});

describe("streamUrls", () => {
  // Proves the WebSocket scheme mapping, the local development address and de-duplication.
  it.each([
    [
      "https origin from the desktop",
      { streamOrigin: "https://stream.example/", pageHostname: "tavrel.localhost" },
      ["wss://stream.example/api/v1/ws/live/1"],
    ],
    [
      "http origin from localhost",
      { streamOrigin: "http://stream.example", pageHostname: "localhost" },
      ["ws://stream.example/api/v1/ws/live/1", "ws://localhost:8002/api/v1/ws/live/1"],
    ],
    [
      "already a wss origin",
      { streamOrigin: "wss://stream.example//", pageHostname: "127.0.0.1" },
      ["wss://stream.example/api/v1/ws/live/1", "ws://127.0.0.1:8002/api/v1/ws/live/1"],
    ],
    [
      "the development server as the origin",
      { streamOrigin: "http://localhost:8002", pageHostname: "localhost" },
      ["ws://localhost:8002/api/v1/ws/live/1"],
    ],
    ["no origin", { streamOrigin: "", pageHostname: "app" }, []],
  ])("%s", (_name, env, expected) => {
    expect(streamUrls("/api/v1/ws/live/1", env)).toEqual(expected);
  });

  // Proves the HTTP form turns the schemes back.
  it("gives http addresses for HTTP calls", () => {
    expect(
      streamHttpUrls("/api/v1/stt-file-recordings", {
        streamOrigin: "https://s.example",
        pageHostname: "localhost",
      }),
    ).toEqual([
      "https://s.example/api/v1/stt-file-recordings",
      "http://localhost:8002/api/v1/stt-file-recordings",
    ]);
  });
});
