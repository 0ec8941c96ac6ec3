import { beforeEach, describe, expect, it, vi } from "vitest";
import { PendingMarks, pendingMarksKey, toggleStoredMark, withImportant } from "./importantMarks";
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
  // A live row standing for stored row s1 (and, folded, for s1 and s2).
  const live = ["s1"];
  const folded = ["s1", "s2"];
  beforeEach(() => sessionStorage.clear());

  // Proves a mark on a live row is written once, when the stored row with its id arrives.
  it("writes the mark once the stored row arrives", async () => {
    const marks = new PendingMarks("r1");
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

  it("marks every stored row a folded row stands for, and unmarks them together", async () => {
    const marks = new PendingMarks("r1");
    const write = vi.fn(async () => {});
    marks.toggle(folded);
    expect([marks.has(["s1"]), marks.has(["s2"]), marks.size]).toEqual([true, true, 2]);
    // The row grew by one more final: it shows marked, and unmarking it unmarks them all.
    expect(marks.has([...folded, "s3"])).toBe(true);
    marks.toggle([...folded, "s3"]);
    expect(marks.size).toBe(0);
    marks.toggle(folded);
    expect(await marks.settle(storedRows(4), write)).toEqual([1, 2]);
  });

  // Proves the marks outlive the panel that set them (and a reload), meeting by meeting.
  it("keeps the marks for the meeting after the one who set them is gone", async () => {
    new PendingMarks("r1").toggle(live);
    expect(new PendingMarks("r1").has(live)).toBe(true);
    expect(new PendingMarks("r2").has(live)).toBe(false);
    const write = vi.fn(async () => {});
    expect(await new PendingMarks("r1").settle(storedRows(2), write)).toEqual([1]);
    expect(sessionStorage.getItem(pendingMarksKey("r1"))).toBeNull();
  });

  it.each<[string, string, boolean]>([
    ["text that is not JSON", "[s1", false],
    ["an object", '{"s1":true}', false],
    ["ids among other values", '[1, null, "s1", {"id":"s1"}]', true],
  ])("reads %s in storage safely", (_name, stored, marked) => {
    sessionStorage.setItem(pendingMarksKey("r1"), stored);
    const marks = new PendingMarks("r1");
    expect(marks.has(live)).toBe(marked);
    expect(marks.size).toBe(marked ? 1 : 0);
  });

  it("tries again on the next change after a failed write", async () => {
    const marks = new PendingMarks("r1");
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
    const marks = new PendingMarks("r1");
    const write = vi.fn(async () => {});
    marks.toggle(live);
    if (toggleTwice) marks.toggle(live);
    const stored = withImportant(storedRows(2), 1, storedImportant);
    expect(await marks.settle(stored, write)).toEqual([]);
    expect(write).not.toHaveBeenCalled();
    expect(marks.has(live)).toBe(false);
  });
});
