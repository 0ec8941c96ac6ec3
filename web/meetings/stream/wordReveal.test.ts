import { describe, expect, it, vi } from "vitest";
import { planReveal, RevealCache, revealIntervalMs, revealTranslation } from "./wordReveal";
import { fakeClockEachTest } from "./testing/fakeClock";

fakeClockEachTest();

describe("planReveal", () => {
  it.each<[string, string, string, string[] | null]>([
    [
      "splits added words with their trailing spaces",
      "Xin",
      "Xin chào các bạn",
      [" chào ", "các ", "bạn"],
    ],
    [
      "splits a single added word into characters",
      "Xin chào",
      "Xin chào bạn",
      [" ", "b", "ạ", "n"],
    ],
    ["reveals everything from nothing", "", "one two", ["one ", "two"]],
    ["replaces a text that does not extend the shown one", "Hello", "Help me", null],
    ["does nothing for the same text", "Hello", "Hello", null],
    ["does nothing for a shorter text", "Hello", "Hell", null],
  ])("%s", (_name, shown, target, pieces) => {
    expect(planReveal(shown, target)?.pieces ?? null).toEqual(pieces);
  });

  it.each([
    [20, 1, 35],
    [21, 1, 25],
    [40, 1, 25],
    [41, 1, 18],
    [80, 1, 18],
    [81, 1, 12],
    [90, 1, 12],
    [91, 2, 12],
    [200, 3, 12],
  ])("reveals %i words %i per tick every %i ms", (count, perTick, interval) => {
    const plan = planReveal("", Array.from({ length: count }, (_, i) => `w${i}`).join(" "));
    expect(plan).toMatchObject({ perTick, intervalMs: interval });
    expect(plan?.pieces).toHaveLength(count);
    expect(revealIntervalMs(count)).toBe(interval);
  });
});

describe("RevealCache", () => {
  it("drops the least recently used entry beyond its size", () => {
    const cache = new RevealCache(2);
    cache.set("a", "1");
    cache.set("b", "2");
    cache.get("a");
    cache.set("c", "3");
    expect([cache.get("a"), cache.get("b"), cache.get("c"), cache.count]).toEqual([
      "1",
      undefined,
      "3",
      2,
    ]);
  });

  it("holds 1200 rows by default", () => {
    const cache = new RevealCache();
    for (let i = 0; i <= 1200; i += 1) cache.set(`row${i}`, "x");
    expect([cache.count, cache.get("row0"), cache.get("row1")]).toEqual([1200, undefined, "x"]);
  });
});

describe("revealTranslation", () => {
  it("reveals a growing text tick by tick and a redrawn row goes on from where it was", async () => {
    const cache = new RevealCache();
    const shown: string[] = [];
    const stop = revealTranslation("r1", "one two", true, (t) => shown.push(t), cache);
    await vi.advanceTimersByTimeAsync(35);
    stop();
    revealTranslation("r1", "one two three", true, (t) => shown.push(t), cache);
    await vi.advanceTimersByTimeAsync(70);
    expect(shown).toEqual(["", "one ", "one ", "one two ", "one two three"]);
    expect(cache.get("r1")).toBe("one two three");
    expect(vi.getTimerCount()).toBe(0);
  });

  it("does not replay a row that is drawn again", () => {
    const cache = new RevealCache();
    cache.set("r1", "one two");
    const shown: string[] = [];
    revealTranslation("r1", "one two", true, (t) => shown.push(t), cache);
    expect(shown).toEqual(["one two"]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([
    ["a meeting that is not live", "one", "one two", false],
    ["a text that does not extend the shown one", "one two", "uno", true],
  ])("shows %s at once", (_name, before, target, live) => {
    const cache = new RevealCache();
    cache.set("r1", before);
    const shown: string[] = [];
    revealTranslation("r1", target, live, (t) => shown.push(t), cache);
    expect(shown).toEqual([target]);
    expect(cache.get("r1")).toBe(target);
  });

  it("stops when asked and keeps what was shown", async () => {
    const cache = new RevealCache();
    const shown: string[] = [];
    const stop = revealTranslation("r1", "a b c", true, (t) => shown.push(t), cache);
    await vi.advanceTimersByTimeAsync(35);
    stop();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(shown).toEqual(["", "a "]);
    expect(cache.get("r1")).toBe("a ");
  });
});
