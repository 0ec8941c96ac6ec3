import { describe, expect, it } from "vitest";
import { cardPosition, cardStateLabel, lastCharacters, showsCard } from "./cardRules";
import { workspaceRecord } from "./workspaceRules";
import type { ActiveMeeting } from "../context/workspaceTypes";

const meeting: ActiveMeeting = {
  projectId: "p1",
  recordingId: "r1",
  recordingName: "Planning",
  state: "recording",
  scheduled: false,
  elapsedSeconds: 0,
  latestText: "",
  latestTranslationText: "",
  latestSpeaker: "",
};
const hidden = { ...workspaceRecord({ projectId: "p1" }, "/"), visible: false };

describe("the floating card", () => {
  it.each<[string, string]>([
    ["connecting", "connecting"],
    ["recording", "recording"],
    ["paused", "paused"],
    ["finalizing", "saving"],
    ["done", "done"],
    ["idle", "ready"],
    ["anything", "ready"],
  ])("labels %s as %s", (state, label) => {
    expect(cardStateLabel(state)).toBe(label);
  });

  // Proves whitespace is collapsed before cutting, and "..." marks a cut only.
  it.each<[string, string, number, string]>([
    ["short", "  we need   to\nfinish ", 64, "we need to finish"],
    ["exactly the limit", "a".repeat(64), 64, "a".repeat(64)],
    ["one over", `x${"b".repeat(64)}`, 64, `...${"b".repeat(64)}`],
    [
      "cut after collapsing",
      `start ${"c ".repeat(50)}end`,
      64,
      `...${`${"c ".repeat(50)}end`.slice(-64)}`,
    ],
    ["a translation", `y${"t".repeat(80)}`, 80, `...${"t".repeat(80)}`],
    ["empty", "   ", 64, ""],
  ])("keeps the end of a %s line", (_name, text, count, shown) => {
    expect(lastCharacters(text, count)).toBe(shown);
  });

  it.each<[number, string]>([
    [1440, "calc(50% - 150px)"],
    [1024, "calc(50% - 150px)"],
    [1023, "50%"],
    [800, "50%"],
  ])("stands at %i pixels wide at %s", (width, position) => {
    expect(cardPosition(width)).toBe(position);
  });

  // Proves the card shows only for a hidden, undismissed, unfinished meeting in a wide window.
  it.each<[string, Parameters<typeof showsCard>, boolean]>([
    ["hidden", [hidden, meeting, false, 1024], true],
    ["at the narrowest width", [hidden, meeting, false, 768], true],
    ["in a narrow window", [hidden, meeting, false, 767], false],
    ["shown", [{ ...hidden, visible: true }, meeting, false, 1024], false],
    ["dismissed", [hidden, meeting, true, 1024], false],
    ["done", [hidden, { ...meeting, state: "done" }, false, 1024], false],
    ["closed", [null, meeting, false, 1024], false],
  ])("%s", (_name, args, shown) => {
    expect(showsCard(...args)).toBe(shown);
  });
});
