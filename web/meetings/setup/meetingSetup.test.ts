import { beforeEach, describe, expect, it } from "vitest";
import {
  markStopRequested,
  meetingSetupKey,
  readMeetingSetup,
  stopMarkerKey,
  stopRecentlyRequested,
  writeMeetingSetup,
  type MeetingSetup,
} from "./meetingSetup";

const setup: Omit<MeetingSetup, "savedAt"> = {
  autoStart: true,
  audioSourceMode: "input_only",
  audioInputDeviceId: "mic-2",
  speechLanguages: ["en"],
  enableTranslation: false,
  translationMode: "one_way",
  ttsEnabled: false,
};

beforeEach(() => localStorage.clear());

describe("meeting set-up", () => {
  it("is stored per meeting with the time it was saved", () => {
    writeMeetingSetup("r1", setup, 1_700_000_000_000);
    expect(readMeetingSetup("r1")).toEqual({ ...setup, savedAt: 1_700_000_000_000 });
    expect(readMeetingSetup("r2")).toBeNull();
  });

  it.each([
    ["broken JSON", "{autoStart"],
    ["a list", "[]"],
    ["null", "null"],
    ["no autoStart", JSON.stringify({ ...setup, autoStart: "yes" })],
    ["no languages", JSON.stringify({ ...setup, speechLanguages: "en" })],
  ])("reads nothing from %s", (_name, stored) => {
    localStorage.setItem(meetingSetupKey("r1"), stored);
    expect(readMeetingSetup("r1")).toBeNull();
  });
});

describe("stop marker", () => {
  const now = 1_700_000_000_000;

  it.each([
    ["just set", 0, true],
    ["two minutes old", 120_000, true],
    ["older than two minutes", 120_001, false],
    ["from the future", -5_000, false],
  ])("%s: honoured %s", (_name, age, honoured) => {
    markStopRequested("r1", now - age);
    expect(stopRecentlyRequested("r1", now)).toBe(honoured);
    expect(localStorage.getItem(stopMarkerKey("r1")) !== null).toBe(honoured);
  });

  it.each([["soon"], [""], ["12.5"]])("removes the unreadable marker %j", (stored) => {
    localStorage.setItem(stopMarkerKey("r1"), stored);
    expect(stopRecentlyRequested("r1", now)).toBe(false);
    expect(localStorage.getItem(stopMarkerKey("r1"))).toBeNull();
  });

  it("is false when the user never asked", () => {
    expect(stopRecentlyRequested("r1", now)).toBe(false);
  });
});
