import { describe, expect, it } from "vitest";
import { installFakeBackend } from "./testing/fakeBackend";
import {
  endScheduledMeeting,
  fetchMyActiveMeeting,
  forceEndMeeting,
  resumeMeetingWithSetup,
  resumeScheduledMeeting,
} from "./meetingLifecycle";

describe("the user's active meeting", () => {
  // Proves that only a reply naming a meeting counts as one; null or an empty body mean none.
  it.each<[string, unknown, unknown]>([
    ["a meeting", { id: "m1", name: "Planning", project_name: "Weekly" }, "m1"],
    ["null", null, null],
    ["an empty body", undefined, null],
    ["an object without id", { status: "uploading" }, null],
  ])("reads %s", async (_name, data, expected) => {
    const requests = installFakeBackend(() => ({ status: 200, data }));
    const active = await fetchMyActiveMeeting();
    expect(active?.id ?? null).toBe(expected);
    expect(requests.map((r) => [r.method, r.path])).toEqual([
      ["GET", "/api/v1/recordings/active/mine"],
    ]);
  });

  it("fails when the backend does", async () => {
    installFakeBackend(() => ({ status: 503 }));
    await expect(fetchMyActiveMeeting()).rejects.toThrow();
  });
});

describe("closing and re-arming calls", () => {
  // Proves paths and methods, and that each answers the meeting the backend returns.
  it.each<[string, (id: string) => Promise<unknown>, string]>([
    ["force end", forceEndMeeting, "/api/v1/recordings/r%201/force-end"],
    ["end scheduled", endScheduledMeeting, "/api/v1/recordings/r%201/end-scheduled"],
    ["resume scheduled", resumeScheduledMeeting, "/api/v1/recordings/r%201/resume-scheduled"],
  ])("%s", async (_name, call, path) => {
    const requests = installFakeBackend(() => ({ status: 200, data: { id: "r 1", status: "x" } }));
    expect(await call("r 1")).toEqual({ id: "r 1", status: "x" });
    expect(requests.map((r) => [r.method, r.path])).toEqual([["POST", path]]);
  });

  it("reports a refusal", async () => {
    installFakeBackend(() => ({ status: 403, data: { detail: "not yours" } }));
    await expect(forceEndMeeting("r")).rejects.toThrow();
  });
});

describe("resume with edited details", () => {
  // Proves the form goes out untouched as multipart to the meeting's resume-setup path and the
  // updated meeting comes back; a refusal rejects.
  it("posts the form and answers the meeting", async () => {
    const requests = installFakeBackend(() => ({ status: 200, data: { id: "r 1", name: "New" } }));
    const form = new FormData();
    form.append("setup", JSON.stringify({ name: "New" }));
    expect(await resumeMeetingWithSetup("r 1", form)).toEqual({ id: "r 1", name: "New" });
    expect(requests.map((r) => [r.method, r.path])).toEqual([
      ["POST", "/api/v1/recordings/r%201/resume-setup"],
    ]);
    expect(requests[0]?.body).toBe(form);
  });

  it("rejects a refusal", async () => {
    installFakeBackend(() => ({ status: 403, data: { detail: "recording_forbidden" } }));
    await expect(resumeMeetingWithSetup("r", new FormData())).rejects.toThrow();
  });
});
