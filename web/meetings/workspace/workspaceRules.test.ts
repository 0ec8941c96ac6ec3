import { describe, expect, it } from "vitest";
import {
  acceptStateReport,
  hideOutcome,
  initialSummary,
  mayOpenWorkspace,
  meetingsTabHref,
  navigationOutcome,
  workspaceRecord,
} from "./workspaceRules";
import type {
  ActiveMeeting,
  OpenWorkspaceOptions,
  WorkspaceRecord,
} from "../context/workspaceTypes";

function summary(fields: Partial<ActiveMeeting> = {}): ActiveMeeting {
  return {
    projectId: "p1",
    recordingId: "r1",
    recordingName: "Planning",
    state: "recording",
    scheduled: false,
    elapsedSeconds: 12,
    latestText: "",
    latestTranslationText: "",
    latestSpeaker: "",
    ...fields,
  };
}

const openR1: OpenWorkspaceOptions = { projectId: "p1", resumeRecording: { id: "r1", name: "" } };
const openR2: OpenWorkspaceOptions = { projectId: "p1", resumeRecording: { id: "r2", name: "" } };

function record(fields: Partial<WorkspaceRecord> = {}): WorkspaceRecord {
  return { ...workspaceRecord(openR1, "/recordings/detail?id=r1"), ...fields };
}

describe("opening the workspace", () => {
  // Proves that only a running, unscheduled, other meeting (or a leave) refuses an opening.
  it.each<[string, ActiveMeeting | null, boolean, OpenWorkspaceOptions, boolean]>([
    ["nothing open", null, false, openR2, true],
    ["the same meeting again", summary(), false, openR1, true],
    ["a second unscheduled meeting", summary(), false, openR2, false],
    ["a meeting not yet created", summary({ recordingId: null }), false, openR1, false],
    ["a new meeting while one records", summary(), false, { projectId: "p1" }, false],
    ["a second meeting beside a scheduled one", summary({ scheduled: true }), false, openR2, true],
    ["a second meeting after the first is done", summary({ state: "done" }), false, openR2, true],
    ["the same meeting while a leave runs", summary(), true, openR1, false],
  ])("%s", (_name, current, leaving, options, allowed) => {
    expect(mayOpenWorkspace(current, leaving, options)).toBe(allowed);
  });

  // Proves the first summary's name: the resumed meeting's, the set-up's, else the default.
  it.each<[string, OpenWorkspaceOptions, string]>([
    ["resumed", { projectId: "p", resumeRecording: { id: "r", name: "Retro" } }, "Retro"],
    [
      "from the set-up",
      {
        projectId: "p",
        resumeRecording: { id: "r", name: "" },
        initialSetup: { recordingName: "Kick-off" },
      },
      "Kick-off",
    ],
    ["neither", { projectId: "p" }, "New customer meeting"],
  ])("names the %s meeting", (_name, options, name) => {
    expect(initialSummary(options)).toMatchObject({ recordingName: name, state: "idle" });
  });

  it("starts the summary from the initial record's schedule", () => {
    const initialRecording = { id: "r", project_id: "p", name: "R", status: "pending" as const };
    expect(
      initialSummary({
        projectId: "p",
        initialRecording: { ...initialRecording, scheduled: true },
      }),
    ).toEqual({
      projectId: "p",
      recordingId: null,
      recordingName: "New customer meeting",
      state: "idle",
      scheduled: true,
      elapsedSeconds: 0,
      latestText: "",
      latestTranslationText: "",
      latestSpeaker: "",
    });
  });

  it("shows the layer unless told otherwise", () => {
    expect(workspaceRecord(openR1, "/x").visible).toBe(true);
    expect(workspaceRecord({ ...openR1, visible: false }, "/x")).toMatchObject({
      visible: false,
      openedAtPath: "/x",
    });
  });
});

describe("state reports", () => {
  const report = summary({ latestText: "hello" });
  const free = { completed: false, leaving: false };
  // Proves which reports replace the summary.
  it.each<[string, ActiveMeeting | null, { completed: boolean; leaving: boolean }, boolean]>([
    ["the same meeting", summary(), free, true],
    ["a summary without an id yet", summary({ recordingId: null }), free, true],
    ["no summary", null, free, true],
    ["another meeting", summary({ recordingId: "r9" }), free, false],
    ["after completion", summary(), { completed: true, leaving: false }, false],
    ["while leaving", summary(), { completed: false, leaving: true }, false],
  ])("%s", (_name, current, blocked, taken) => {
    expect(acceptStateReport(current, report, blocked)).toBe(taken ? report : current);
  });
});

describe("hiding", () => {
  // Proves that scheduled and observed meetings close instead of hiding behind a card.
  it.each<[string, ActiveMeeting | null, WorkspaceRecord | null, "close" | "hide"]>([
    ["a running meeting", summary(), record(), "hide"],
    ["a scheduled meeting", summary({ scheduled: true }), record(), "close"],
    ["an observed meeting", summary(), record({ observe: true }), "close"],
  ])("%s", (_name, current, open, outcome) => {
    expect(hideOutcome(current, open)).toBe(outcome);
  });

  // Proves the automatic hide on navigation.
  it.each<[string, WorkspaceRecord | null, ActiveMeeting | null, string, string]>([
    ["to the dashboard", record(), summary(), "/dashboard", "hide"],
    ["to another meeting", record(), summary(), "/recordings/detail?id=r2", "hide"],
    ["to the same page", record(), summary(), "/recordings/detail?id=r1", "stay"],
    [
      "to the meeting's watched page",
      record(),
      summary(),
      "/recordings/detail?id=r1&observe=1",
      "stay",
    ],
    [
      "from the project page to the meeting's page",
      record({ openedAtPath: "/projects/detail?id=p1" }),
      summary({ recordingId: null }),
      "/recordings/detail?id=r1",
      "stay",
    ],
    [
      "back to the page it was shown at",
      record({ openedAtPath: "/projects/detail?id=p1&tab=meetings" }),
      summary(),
      "/projects/detail?tab=meetings&id=p1",
      "stay",
    ],
    [
      "to another project",
      record({ openedAtPath: "/projects/detail?id=p1" }),
      summary(),
      "/projects/detail?id=p2",
      "hide",
    ],
    ["while hidden already", record({ visible: false }), summary(), "/history", "stay"],
    ["with nothing open", null, null, "/history", "stay"],
    ["of a scheduled meeting", record(), summary({ scheduled: true }), "/history", "close"],
    ["of a finished meeting", record(), summary({ state: "done" }), "/history", "close"],
  ])("navigating %s", (_name, open, current, location, outcome) => {
    expect(navigationOutcome(open, current, location)).toBe(outcome);
  });
});

describe("where leaving returns to", () => {
  it.each<[string | undefined, string]>([
    ["p1", "/projects/detail?id=p1&tab=meetings"],
    ["", "/dashboard"],
    [undefined, "/dashboard"],
  ])("project %s", (projectId, href) => {
    expect(meetingsTabHref(projectId)).toBe(href);
  });
});
