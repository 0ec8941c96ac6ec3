import { describe, expect, it } from "vitest";
import type { ActiveMeeting } from "@/api/meetingLifecycle";
import {
  activeMeetingTemplate,
  blockingMeeting,
  fillActiveMeetingMessage,
  type BlockedAction,
} from "./activeMeeting";
import { activeMeetingTexts } from "./texts";

const messages = activeMeetingTexts.en.activeMeeting;
const other: ActiveMeeting = {
  id: "m2",
  name: "Budget review",
  project_name: "Finance",
  status: "uploading",
  created_by: "u1",
  live_operator_id: "u1",
};

describe("a meeting that blocks a resume", () => {
  // Proves that only another meeting blocks; none or this meeting itself leave the way open.
  it.each<[string, ActiveMeeting | null, string | null]>([
    ["no active meeting", null, null],
    ["this very meeting", { ...other, id: "m1" }, null],
    ["another meeting", other, "m2"],
  ])("%s", (_name, active, expected) => {
    expect(blockingMeeting(active, "m1")?.id ?? null).toBe(expected);
  });
});

describe("the active-meeting message", () => {
  // Proves the four texts: running the meeting or attending it, before a creation or a resume.
  it.each<[string, ActiveMeeting, BlockedAction, string]>([
    [
      "running it, creating",
      other,
      "create",
      "You already have the meeting Budget review in project Finance. End that meeting before starting another. You can still create meetings ahead.",
    ],
    [
      "running it, resuming",
      other,
      "resume",
      "You already have the meeting Budget review in project Finance. End that meeting before resuming another one.",
    ],
    [
      "attending, creating",
      { ...other, live_operator_id: "u9" },
      "create",
      "You are attending Budget review. Leave that meeting before creating a new one. You can still create meetings ahead.",
    ],
    [
      "attending, resuming",
      { ...other, created_by: "u9", live_operator_id: null },
      "resume",
      "You are attending Budget review. Leave that meeting before resuming another one.",
    ],
  ])("%s", (_name, meeting, action, expected) => {
    const parts = fillActiveMeetingMessage(
      activeMeetingTemplate(meeting, "u1", action, messages),
      meeting,
    );
    expect(parts.map((part) => part.text).join("")).toBe(expected);
    expect(parts.filter((part) => part.bold).map((part) => part.text)).toEqual(
      expected.includes("project") ? ["Budget review", "Finance"] : ["Budget review"],
    );
  });
});
