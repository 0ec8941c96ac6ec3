import { afterEach, describe, expect, it, vi } from "vitest";
import {
  chooseClientId,
  forgetLiveSession,
  liveClientKey,
  liveSessionKey,
  randomId,
  rememberLiveSession,
} from "./liveSessionStorage";

afterEach(() => {
  sessionStorage.clear();
  vi.unstubAllGlobals();
});

describe("live session storage", () => {
  it("names the keys by recording", () => {
    expect(liveSessionKey("r7")).toBe("tavrel.liveSession.r7");
    expect(liveClientKey("r7")).toBe("tavrel.liveClient.r7");
  });

  // Proves both keys are written per recording and removed together.
  it("remembers and forgets one recording's keys only", () => {
    rememberLiveSession("r1", "ls1", "c1");
    rememberLiveSession("r2", "ls2", "c2");
    forgetLiveSession("r1");
    expect(sessionStorage.getItem("tavrel.liveSession.r1")).toBeNull();
    expect(sessionStorage.getItem("tavrel.liveClient.r1")).toBeNull();
    expect(sessionStorage.getItem("tavrel.liveSession.r2")).toBe("ls2");
    expect(sessionStorage.getItem("tavrel.liveClient.r2")).toBe("c2");
  });

  // Proves the stored id is reused only for a plain resume of that recording.
  it.each<[string, string | null, boolean, boolean]>([
    ["resume reuses the stored id", "r1", false, true],
    ["takeover takes a new id", "r1", true, false],
    ["another recording takes a new id", "r9", false, false],
    ["a fresh start takes a new id", null, false, false],
  ])("%s", (_name, resumeId, takeover, reused) => {
    sessionStorage.setItem("tavrel.liveClient.r1", "stored-client");
    const id = chooseClientId(resumeId, takeover);
    if (reused) expect(id).toBe("stored-client");
    else expect(id).toMatch(/^[0-9a-f-]{36}$/);
  });

  // Proves the fallback shape where the web view has no randomUUID.
  it("falls back to base-36 time and digits", () => {
    vi.stubGlobal("crypto", {});
    expect(randomId()).toMatch(/^[0-9a-z]+-[0-9a-z]{10}$/);
  });
});
