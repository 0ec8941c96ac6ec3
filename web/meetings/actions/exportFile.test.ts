import { describe, expect, it } from "vitest";
import { transcriptFileName } from "./exportFile";

describe("transcript file name", () => {
  const day = new Date(2026, 11, 7, 23, 30);
  it.each<[string, string, string]>([
    ["a plain name", "Weekly sync", "Weekly_sync_2026-12-07.txt"],
    ["a colon and spaces", "  Design review: Q4 plan  ", "Design_review__Q4_plan_2026-12-07.txt"],
    ["runs of refused characters", 'a\\/b*?"<>|c', "a_b_c_2026-12-07.txt"],
    ["tabs and new lines", "one\t\ttwo\nthree", "one_two_three_2026-12-07.txt"],
    ["an empty name", "   ", "meeting_2026-12-07.txt"],
    ["a name of refused characters only", "///", "__2026-12-07.txt"],
    ["a long name cut to 80", "x".repeat(100), `${"x".repeat(80)}_2026-12-07.txt`],
    ["a name of wide characters cut to 80", "会".repeat(81), `${"会".repeat(80)}_2026-12-07.txt`],
    [
      "an emoji at the cut stays whole",
      `${"y".repeat(79)}🎉z`,
      `${"y".repeat(79)}🎉_2026-12-07.txt`,
    ],
  ])("%s", (_name, meetingName, fileName) => {
    expect(transcriptFileName(meetingName, day)).toBe(fileName);
  });
});
