import { afterEach, describe, expect, it } from "vitest";
import { installFakeBackend, tokenExpiringAt } from "@/api/testing/fakeBackend";
import { sessionKeys } from "@/api/sessionStore";
import { streamToken } from "./streamToken";

const now = () => Math.floor(Date.now() / 1000);

afterEach(() => {
  localStorage.clear();
});

describe("stream token", () => {
  // Proves the three sources in order: a fresh stored token, a renewed one, the stale stored one.
  it.each<[string, number | null, boolean, "stored" | "renewed" | null]>([
    ["stored token with 20 minutes left", 1200, false, "stored"],
    ["stored token about to expire, renewal works", 600, true, "renewed"],
    ["stored token about to expire, renewal fails", 600, false, "stored"],
    ["no stored token, renewal works", null, true, "renewed"],
    ["no stored token, renewal fails", null, false, null],
  ])("%s", async (_name, secondsLeft, renewalWorks, expected) => {
    const stored = secondsLeft === null ? null : tokenExpiringAt(now() + secondsLeft, "stored");
    const renewed = tokenExpiringAt(now() + 3600, "renewed");
    if (stored) localStorage.setItem(sessionKeys.accessToken, stored);
    const requests = installFakeBackend(() =>
      renewalWorks ? { status: 200, data: { access_token: renewed } } : { status: 401 },
    );
    const token = await streamToken();
    expect(token).toBe(expected === "stored" ? stored : expected === "renewed" ? renewed : null);
    // Only a token with more than 720 seconds left spares the renewal.
    expect(requests.length > 0).toBe(secondsLeft !== 1200);
  });
});
