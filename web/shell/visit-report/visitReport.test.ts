import { beforeEach, describe, expect, it } from "vitest";
import { DEVICE_ID_KEY } from "@/api/device";
import { deferred, installFakeBackend } from "@/api/testing/fakeBackend";
import { reportVisit, visitDay, visitReportDefaults } from "./visitReport";

describe("visitDay", () => {
  // Proves the day is taken in Ho Chi Minh City time (UTC+7), not in UTC or the machine's zone.
  it.each([
    ["23:30 UTC counts for the next day", "2026-12-15T23:30:00Z", "2026-12-16"],
    ["16:59:59 UTC is still the same day", "2026-12-15T16:59:59Z", "2026-12-15"],
    ["17:00 UTC starts the next day", "2026-12-15T17:00:00Z", "2026-12-16"],
    ["new year", "2026-12-31T17:00:00Z", "2027-01-01"],
  ])("%s", (_name, instant, day) => {
    expect(visitDay(Date.parse(instant))).toBe(day);
  });
});

describe("reportVisit", () => {
  const evening = Date.parse("2026-12-15T23:30:00Z");

  beforeEach(() => {
    localStorage.clear();
    localStorage.setItem(DEVICE_ID_KEY, "device-7");
  });

  // Proves one report per user and day: stored after success, skipped after that.
  it("reports once and remembers the day", async () => {
    const requests = installFakeBackend(() => ({ status: 204 }));
    expect(await reportVisit("u1", evening)).toBe("reported");
    expect(requests[0]).toMatchObject({
      path: "/api/v1/auth/visit",
      body: { device_id: "device-7", platform: "desktop" },
    });
    expect(localStorage.getItem(`${visitReportDefaults.lastVisitKeyPrefix}u1`)).toBe("2026-12-16");
    expect(await reportVisit("u1", evening + 60_000)).toBe("already-reported");
    expect(requests).toHaveLength(1);
  });

  // Proves a failed report stores nothing, so that the next trigger tries again.
  it("tries again after a failure", async () => {
    let status = 503;
    const requests = installFakeBackend(() => ({ status }));
    expect(await reportVisit("u1", evening)).toBe("failed");
    expect(localStorage.getItem(`${visitReportDefaults.lastVisitKeyPrefix}u1`)).toBeNull();
    status = 200;
    expect(await reportVisit("u1", evening)).toBe("reported");
    expect(requests).toHaveLength(2);
  });

  // Proves two triggers for the same user and day never report at once.
  it("does not run twice at once", async () => {
    const release = deferred();
    const requests = installFakeBackend(async () => {
      await release.promise;
      return { status: 200 };
    });
    const first = reportVisit("u1", evening);
    expect(await reportVisit("u1", evening)).toBe("running");
    release.resolve();
    expect(await first).toBe("reported");
    expect(requests).toHaveLength(1);
  });
});
