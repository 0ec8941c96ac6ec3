import { describe, expect, it } from "vitest";
import { speakerOptions } from "./speakers";

const rows = [{ speaker: "Speaker 2" }, { speaker: "Speaker 1" }, { speaker: "Speaker 2" }];
const labels = { "Speaker 2": "Bo", "Speaker 1": " " };

describe("speaker filter", () => {
  it("offers a finished meeting's server list, under the labels", () => {
    expect(
      speakerOptions(
        true,
        [{ speaker: "Speaker 3", count: 7 }, { speaker: "Speaker 2" }],
        rows,
        labels,
      ),
    ).toEqual([
      { speaker: "Speaker 3", label: "Speaker 3", count: 7 },
      { speaker: "Speaker 2", label: "Bo", count: 0 },
    ]);
  });

  it("offers the distinct speakers of a live meeting's rows, sorted and counted", () => {
    expect(speakerOptions(false, [{ speaker: "Speaker 9" }], rows, labels)).toEqual([
      { speaker: "Speaker 1", label: "Speaker 1", count: 1 },
      { speaker: "Speaker 2", label: "Bo", count: 2 },
    ]);
  });
});
