import { describe, expect, it } from "vitest";
import { manualCheckOutcome } from "./manualCheck";
import { checkStatusLabel, updateTexts } from "./texts";
import type { UpdateState } from "./updateApi";

const release = { version: "1.1.0", notes: "", mandatory: false };
const state = (ready: UpdateState["ready"], busy = false): UpdateState => ({
  busy,
  ready,
  version: "1.0.9",
  packageManaged: false,
});

describe("manual check outcome", () => {
  // Proves each reply of "check" gives the status, version text and dialog hand-over it should.
  it.each<[string, UpdateState | null, boolean, string, string, boolean]>([
    ["a release outside a meeting", state(release), false, "none", "1.1.0", true],
    ["a release in a meeting", state(release), true, "afterMeeting", "1.1.0", false],
    ["a download already running", state(null, true), false, "busy", "1.0.9", false],
    ["nothing newer", state(null), false, "upToDate", "1.0.9", false],
    ["a failed call", null, false, "failed", "", false],
  ])("%s", (_name, reply, inMeeting, status, versionText, announceReady) => {
    expect(manualCheckOutcome(reply, inMeeting)).toEqual({ status, versionText, announceReady });
  });

  // Proves the label under the button inserts the right version.
  it.each<[string, Parameters<typeof checkStatusLabel>, string]>([
    [
      "up to date",
      [updateTexts.en, "upToDate", "1.0.9", "1.0.9"],
      "You are on the latest version (1.0.9)",
    ],
    [
      "up to date without a version text",
      [updateTexts.en, "upToDate", "", "1.0.9"],
      "You are on the latest version (1.0.9)",
    ],
    [
      "after the meeting",
      [updateTexts.en, "afterMeeting", "1.1.0", "1.0.9"],
      "Version 1.1.0 installs after you leave the meeting",
    ],
    [
      "failed, Japanese",
      [updateTexts.ja, "failed", "", "1.0.9"],
      "アップデートを確認できませんでした",
    ],
    ["nothing", [updateTexts.vi, "none", "1.1.0", "1.0.9"], ""],
  ])("label: %s", (_name, args, label) => {
    expect(checkStatusLabel(...args)).toBe(label);
  });
});
