import { beforeEach, describe, expect, it } from "vitest";
import { cleanUpStorage } from "./storageCleanup";

const NOW = 1_800_000_000_000;
const DAY = 86_400_000;

describe("cleanUpStorage", () => {
  beforeEach(() => localStorage.clear());

  // Proves each key family is removed or kept at the boundaries of its rule.
  it.each<[string, string, string, boolean]>([
    ["chat draft", "chat_42", "anything", false],
    [
      "stop request a little over two minutes old",
      "tavrel.meetingStopRequested.r1",
      String(NOW - 120_001),
      false,
    ],
    [
      "stop request exactly two minutes old",
      "tavrel.meetingStopRequested.r1",
      String(NOW - 120_000),
      true,
    ],
    [
      "stop request a little under two minutes old",
      "tavrel.meetingStopRequested.r1",
      String(NOW - 119_000),
      true,
    ],
    ["stop request holding 0", "tavrel.meetingStopRequested.r1", "0", false],
    ["stop request holding a negative time", "tavrel.meetingStopRequested.r1", "-5", false],
    ["stop request holding text", "tavrel.meetingStopRequested.r1", "soon", false],
    ["stop request holding nothing", "tavrel.meetingStopRequested.r1", "", false],
    [
      "setup saved 31 days ago",
      "tavrel.meetingSetup.p1",
      JSON.stringify({ savedAt: NOW - 31 * DAY }),
      false,
    ],
    [
      "setup saved exactly 30 days ago",
      "tavrel.meetingSetup.p1",
      JSON.stringify({ savedAt: NOW - 30 * DAY }),
      true,
    ],
    [
      "setup saved yesterday",
      "tavrel.meetingSetup.p1",
      JSON.stringify({ savedAt: NOW - DAY }),
      true,
    ],
    ["setup with a text savedAt", "tavrel.meetingSetup.p1", JSON.stringify({ savedAt: "1" }), true],
    ["setup that is not JSON", "tavrel.meetingSetup.p1", "{oops", true],
    ["setup that is JSON null", "tavrel.meetingSetup.p1", "null", true],
    ["unrelated key", "tavrel_language", "ja", true],
    ["key that only contains the prefix", "my_chat_1", "x", true],
  ])("%s", (_name, key, value, kept) => {
    localStorage.setItem(key, value);
    cleanUpStorage(localStorage, NOW);
    expect(localStorage.getItem(key) !== null).toBe(kept);
  });

  // Proves that removing keys does not make the walk skip their neighbours.
  it("removes every stale key when several are adjacent", () => {
    for (let index = 0; index < 5; index++) localStorage.setItem(`chat_${index}`, "x");
    localStorage.setItem("keep", "1");
    cleanUpStorage(localStorage, NOW);
    expect(Object.keys(localStorage)).toEqual(["keep"]);
  });

  // Proves a storage that refuses access does not throw.
  it("ignores a storage that refuses access", () => {
    const refusing = {
      get length(): number {
        throw new DOMException("denied", "SecurityError");
      },
    } as unknown as Storage;
    expect(() => cleanUpStorage(refusing, NOW)).not.toThrow();
  });
});
