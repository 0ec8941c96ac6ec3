import { describe, expect, it } from "vitest";
import { AudioQueue } from "./audioQueue";

function block(from: number, length: number): Int16Array {
  return Int16Array.from({ length }, (_, i) => from + i);
}

function range(from: number, to: number): number[] {
  return Array.from({ length: to - from }, (_, i) => from + i);
}

describe("audio queue", () => {
  // Proves frames are cut exactly across block borders and a short rest waits.
  it("cuts exact frames and keeps the remainder", () => {
    const queue = new AudioQueue();
    queue.push(block(0, 5));
    queue.push(block(5, 4));
    expect(Array.from(queue.takeFrame(4)!)).toEqual([0, 1, 2, 3]);
    expect(Array.from(queue.takeFrame(4)!)).toEqual([4, 5, 6, 7]);
    expect(queue.takeFrame(4)).toBeNull();
    expect(queue.length).toBe(1);
    queue.push(block(9, 3));
    expect(Array.from(queue.takeFrame(4)!)).toEqual([8, 9, 10, 11]);
    expect(queue.length).toBe(0);
  });

  // Proves the bound drops whole old blocks first, then the head of the oldest left.
  it.each([
    // limit, blocks pushed (as lengths), what stays
    [10, [4, 4, 4], range(2, 12)],
    [10, [2, 3, 8], range(3, 13)],
    [10, [2, 2, 10], range(4, 14)],
    [5, [3, 3, 3], range(4, 9)],
    [4, [9], range(5, 9)],
  ])("limit %i with blocks %j keeps %j", (limit, lengths, kept) => {
    const queue = new AudioQueue(limit);
    let next = 0;
    for (const length of lengths) {
      queue.push(block(next, length));
      next += length;
    }
    expect(queue.length).toBe(kept.length);
    expect(Array.from(queue.takeAll()!)).toEqual(kept);
  });

  // Proves the real bound is 60 seconds at 16 kHz.
  it("holds at most 960000 samples by default", () => {
    const queue = new AudioQueue();
    for (let i = 0; i < 800; i += 1) queue.push(new Int16Array(1365));
    expect(queue.length).toBe(960_000);
  });

  // Proves takeAll and clear empty the queue and an empty queue gives nothing.
  it("drains and clears", () => {
    const queue = new AudioQueue();
    expect(queue.takeAll()).toBeNull();
    queue.push(block(0, 3));
    queue.takeFrame(1);
    expect(Array.from(queue.takeAll()!)).toEqual([1, 2]);
    queue.push(block(0, 3));
    queue.clear();
    expect(queue.length).toBe(0);
    expect(queue.takeFrame(1)).toBeNull();
  });
});
