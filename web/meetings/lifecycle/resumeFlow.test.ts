import { describe, expect, it } from "vitest";
import type { ActiveMeeting } from "@/api/meetingLifecycle";
import type { Meeting } from "@/api/meetingDetail";
import { resumesEnded, runResume, type ResumeMeeting, type ResumeSteps } from "./resumeFlow";

/** Steps that log what ran, in order; `active` is what "active/mine" answers. */
function fakeSteps(active: ActiveMeeting | null, failSettings = false) {
  const log: string[] = [];
  const steps: ResumeSteps = {
    fetchActiveMeeting: async () => {
      log.push("active");
      return active;
    },
    saveSettings: async () => {
      log.push("settings");
      if (failSettings) throw new Error("settings refused");
    },
    saveSetup: () => log.push("setup"),
    resumeScheduled: async () => {
      log.push("resume-scheduled");
      return { id: "m1", status: "pending" } as Meeting;
    },
    markLive: () => log.push("mark live"),
    startSession: async (takeover) => {
      log.push(takeover ? "start takeover" : "start");
    },
  };
  return { log, steps };
}

const plain: ResumeMeeting = { id: "m1", scheduled: false };
const scheduled: ResumeMeeting = { id: "m1", scheduled: true };
const other: ActiveMeeting = { id: "m2", name: "Other", project_name: "P" };

describe("resume", () => {
  // Proves the steps each kind of resume runs and their order.
  it.each<[string, ResumeMeeting, ActiveMeeting | null, boolean, string, string[]]>([
    [
      "no other meeting live",
      plain,
      null,
      false,
      "started",
      ["active", "settings", "setup", "mark live", "start"],
    ],
    [
      "this meeting is the active one",
      plain,
      { id: "m1" },
      false,
      "started",
      ["active", "settings", "setup", "mark live", "start"],
    ],
    [
      "another meeting is live: refused, nothing starts",
      plain,
      other,
      false,
      "refused",
      ["active"],
    ],
    [
      "scheduled: re-armed only, no check",
      scheduled,
      other,
      false,
      "rearmed",
      ["settings", "setup", "resume-scheduled"],
    ],
    [
      "takeover: no check",
      plain,
      other,
      true,
      "started",
      ["settings", "setup", "mark live", "start takeover"],
    ],
  ])("%s", async (_name, meeting, active, takeover, kind, expected) => {
    const { log, steps } = fakeSteps(active);
    const outcome = await runResume(meeting, steps, { takeover });
    expect(outcome.kind).toBe(kind);
    expect(log).toEqual(expected);
  });

  it("names the meeting that refused it", async () => {
    const outcome = await runResume(plain, fakeSteps(other).steps);
    expect(outcome).toEqual({ kind: "refused", meeting: other });
  });

  // Proves a failed settings save stops a resume but not a takeover, which ignores it.
  it("stops when the settings cannot be saved", async () => {
    const { log, steps } = fakeSteps(null, true);
    await expect(runResume(plain, steps)).rejects.toThrow("settings refused");
    expect(log).toEqual(["active", "settings"]);
  });

  it("moves a meeting even when its settings cannot be saved", async () => {
    const { log, steps } = fakeSteps(null, true);
    expect((await runResume(plain, steps, { takeover: true })).kind).toBe("started");
    expect(log).toEqual(["settings", "setup", "mark live", "start takeover"]);
  });
});

describe("resumesEnded", () => {
  it.each<[string, Parameters<typeof resumesEnded>[0], boolean]>([
    ["a finished meeting", { status: "done" }, true],
    [
      "a finished meeting made from a file",
      { status: "done", audio_source_mode: "file_upload" },
      false,
    ],
    ["a meeting whose microphone was refused", { status: "error", error_code: 530 }, true],
    ["a meeting whose audio never started", { status: "error", error_code: 532 }, true],
    ["a meeting without system audio", { status: "error", error_code: 537 }, true],
    ["a meeting that failed on the server", { status: "error", error_code: 500 }, false],
    ["a failed meeting without a code", { status: "error" }, false],
    ["a code given as text", { status: "error", error_code: "530" }, false],
    ["a live meeting", { status: "uploading" }, false],
  ])("%s: %s", (_what, meeting, offered) => {
    expect(resumesEnded(meeting)).toBe(offered);
  });
});
