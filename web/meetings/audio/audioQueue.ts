// The recorder's audio waiting to be sent: 16-bit blocks in arrival order, at most 60 seconds.
import { audioDefaults } from "./audioDefaults";

/** A bounded queue of 16-bit sample blocks that frames are cut from. */
export class AudioQueue {
  private blocks: Int16Array[] = [];
  // Samples of the first block already taken or dropped.
  private headOffset = 0;
  private total = 0;

  constructor(private readonly limit: number = audioDefaults.queueLimitSamples) {}

  /** Samples waiting. */
  get length(): number {
    return this.total;
  }

  /** Appends a block; past the bound the oldest samples go, whole blocks first, then the head. */
  push(block: Int16Array): void {
    if (block.length === 0) return;
    this.blocks.push(block);
    this.total += block.length;
    let excess = this.total - this.limit;
    while (excess > 0) {
      const first = this.blocks[0]!;
      const left = first.length - this.headOffset;
      if (left <= excess) {
        this.blocks.shift();
        this.headOffset = 0;
        this.total -= left;
        excess -= left;
      } else {
        this.headOffset += excess;
        this.total -= excess;
        excess = 0;
      }
    }
  }

  /** Removes and returns exactly `size` samples from the head, or null when fewer wait. */
  takeFrame(size: number): Int16Array | null {
    if (size <= 0 || this.total < size) return null;
    return this.take(size);
  }

  /** Removes and returns everything waiting, or null when nothing does. */
  takeAll(): Int16Array | null {
    return this.total === 0 ? null : this.take(this.total);
  }

  /** Forgets everything waiting. */
  clear(): void {
    this.blocks = [];
    this.headOffset = 0;
    this.total = 0;
  }

  private take(size: number): Int16Array {
    const out = new Int16Array(size);
    let filled = 0;
    while (filled < size) {
      const first = this.blocks[0]!;
      const count = Math.min(first.length - this.headOffset, size - filled);
      // A plain loop: a subarray view would be one more allocation per copy.
      for (let i = 0; i < count; i += 1) out[filled + i] = first[this.headOffset + i]!;
      filled += count;
      this.headOffset += count;
      if (this.headOffset === first.length) {
        this.blocks.shift();
        this.headOffset = 0;
      }
    }
    this.total -= size;
    return out;
  }
}
