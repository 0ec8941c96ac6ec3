import { describe, expect, it } from "vitest";
import { ElapsedClock } from "./elapsedClock";

type Step = ["start" | "stop" | "advance" | "set", number?];

describe("elapsed clock", () => {
  // Proves counting, freezing, the server's duration replacing the count, and flooring.
  it.each<[string, Step[], number]>([
    ["starts at zero", [], 0],
    ["counts while running", [["start"], ["advance", 2500]], 2],
    ["freezes when stopped", [["start"], ["advance", 3000], ["stop"], ["advance", 9000]], 3],
    [
      "adds stretches",
      [["start"], ["advance", 1600], ["stop"], ["advance", 500], ["start"], ["advance", 1600]],
      3,
    ],
    [
      "server duration replaces while stopped",
      [["start"], ["advance", 5000], ["stop"], ["set", 42]],
      42,
    ],
    [
      "server duration replaces while running",
      [["start"], ["advance", 5000], ["set", 42], ["advance", 1000]],
      43,
    ],
    [
      "a second start does not restart",
      [["start"], ["advance", 2000], ["start"], ["advance", 1000]],
      3,
    ],
    ["negative duration counts as zero", [["set", -4]], 0],
  ])("%s", (_name, steps, seconds) => {
    let now = 1000;
    const clock = new ElapsedClock(() => now);
    for (const [action, value = 0] of steps) {
      if (action === "advance") now += value;
      else if (action === "set") clock.set(value);
      else clock[action]();
    }
    expect(clock.seconds()).toBe(seconds);
  });
});
