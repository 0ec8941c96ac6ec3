import { describe, expect, it } from "vitest";
import { createCheckSchedule } from "./checkSchedule";

describe("automatic check schedule", () => {
  // Proves the first check falls due 30 s after loading and the next ones an hour after each check.
  it("is due after 30 seconds and then hourly", () => {
    const schedule = createCheckSchedule(1_000_000);
    expect(schedule.takeDue(1_000_000 + 29_999)).toBe(false);
    expect(schedule.takeDue(1_000_000 + 45_000)).toBe(true);
    expect(schedule.nextCheckAt()).toBe(1_000_000 + 45_000 + 3_600_000);
    expect(schedule.takeDue(1_000_000 + 46_000)).toBe(false);
    expect(schedule.takeDue(1_000_000 + 45_000 + 3_600_000)).toBe(true);
  });

  // Proves a long pause (a meeting) keeps the place: the overdue check runs at once, only once.
  it("runs an overdue check once after a pause", () => {
    const schedule = createCheckSchedule(0);
    expect(schedule.takeDue(5 * 3_600_000)).toBe(true);
    expect(schedule.takeDue(5 * 3_600_000 + 15_000)).toBe(false);
  });
});
