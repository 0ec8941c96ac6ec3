import { describe, expect, it, vi } from "vitest";
import { PendingMarks, toggleStoredMark, withImportant } from "./importantMarks";
import { storedRows } from "./testing/fakeTranscript";

describe("stored rows", () => {
  // Proves the mark shows at once, is written, and the important list is reloaded after it; a
  // failed write puts the row back and rejects.
  it.each<[string, boolean, boolean, Array<[number, boolean]>, boolean]>([
    ["marked", false, true, [[3, true]], true],
    ["unmarked", true, true, [[3, false]], true],
    [
      "failed",
      false,
      false,
      [
        [3, true],
        [3, false],
      ],
      false,
    ],
  ])("%s", async (_name, before, writes, shown, reloads) => {
    const show = vi.fn();
    const reloadImportant = vi.fn(async () => {});
    const write = vi.fn(async () => {
      if (!writes) throw new Error("offline");
    });
    const toggled = toggleStoredMark(
      { sequence: 3, is_important: before },
      { show, write, reloadImportant },
    );
    if (writes) await toggled;
    else await expect(toggled).rejects.toThrow("offline");
    expect(show.mock.calls).toEqual(shown);
    expect(write).toHaveBeenCalledWith(3, !before);
    expect(reloadImportant).toHaveBeenCalledTimes(reloads ? 1 : 0);
  });

  it("changes only the row named", () => {
    const rows = withImportant(storedRows(3), 1, true);
    expect(rows.map((row) => row.is_important)).toEqual([false, true, false]);
  });
});

describe("live rows", () => {
  const live = { speaker: "Speaker 2", text: " row 1 ", start: 2.04, end: 3.5, sequence: -1 };

  // Proves a mark on a live row is written once, when the stored row with its key arrives.
  it("writes the mark once the stored row arrives", async () => {
    const marks = new PendingMarks();
    const write = vi.fn(async () => {});
    marks.toggle(live);
    expect(marks.has(live)).toBe(true);
    expect(await marks.settle(storedRows(1), write)).toEqual([]);
    const both = storedRows(2);
    const settling = marks.settle(both, write);
    expect(await marks.settle(both, write)).toEqual([]);
    expect(await settling).toEqual([1]);
    expect(await marks.settle(both, write)).toEqual([]);
    expect(write.mock.calls).toEqual([[1]]);
    expect(marks.has(live)).toBe(false);
  });

  it("tries again on the next change after a failed write", async () => {
    const marks = new PendingMarks();
    const write = vi.fn().mockRejectedValueOnce(new Error("offline")).mockResolvedValue(undefined);
    marks.toggle(live);
    expect(await marks.settle(storedRows(2), write)).toEqual([]);
    expect(marks.has(live)).toBe(true);
    expect(await marks.settle(storedRows(2), write)).toEqual([1]);
    expect(write).toHaveBeenCalledTimes(2);
  });

  // Proves an unmarked live row and a stored row marked already write nothing.
  it.each<[string, boolean, boolean]>([
    ["unmarked again", true, false],
    ["stored important", false, true],
  ])("writes nothing when %s", async (_name, toggleTwice, storedImportant) => {
    const marks = new PendingMarks();
    const write = vi.fn(async () => {});
    marks.toggle(live);
    if (toggleTwice) marks.toggle(live);
    const stored = withImportant(storedRows(2), 1, storedImportant);
    expect(await marks.settle(stored, write)).toEqual([]);
    expect(write).not.toHaveBeenCalled();
    expect(marks.has(live)).toBe(false);
  });
});
