// A growing live translation is revealed a few words at a time, so it reads as speech rather than
// jumping in blocks. What each row has revealed is remembered, so a redrawn row does not replay.

/** How many rows' revealed texts are remembered. */
export const REVEAL_CACHE_SIZE = 1200;

/** The steps of one reveal: the pieces to add, how many per tick, and the time between ticks. */
export type RevealPlan = { pieces: string[]; perTick: number; intervalMs: number };

/** Milliseconds between ticks for a reveal of `count` pieces. */
export function revealIntervalMs(count: number): number {
  if (count > 80) return 12;
  if (count > 40) return 18;
  if (count > 20) return 25;
  return 35;
}

/**
 * How to get from the shown text to `target`: when `target` extends it, the added part in words
 * with their trailing spaces (characters when it is a single word); null when there is nothing to
 * reveal step by step (the same text, or one that does not extend the shown one and replaces it).
 */
export function planReveal(shown: string, target: string): RevealPlan | null {
  if (target.length <= shown.length || !target.startsWith(shown)) return null;
  const added = target.slice(shown.length);
  const words = added.match(/\s*\S+\s*/g) ?? [added];
  const pieces = words.length === 1 ? Array.from(added) : words;
  return {
    pieces,
    perTick: Math.ceil(pieces.length / 90),
    intervalMs: revealIntervalMs(pieces.length),
  };
}

/** The revealed text per row, least recently used dropped beyond its size. */
export class RevealCache {
  private readonly entries = new Map<string, string>();

  constructor(private readonly size = REVEAL_CACHE_SIZE) {}

  get(key: string): string | undefined {
    const value = this.entries.get(key);
    if (value !== undefined) {
      this.entries.delete(key);
      this.entries.set(key, value);
    }
    return value;
  }

  set(key: string, value: string): void {
    this.entries.delete(key);
    this.entries.set(key, value);
    while (this.entries.size > this.size) {
      const oldest = this.entries.keys().next().value;
      if (oldest === undefined) break;
      this.entries.delete(oldest);
    }
  }

  get count(): number {
    return this.entries.size;
  }
}

/** The cache of this page. */
export const pageRevealCache = new RevealCache();

/**
 * Shows `target` for the row `key` through `show`: at once when the meeting is not live or the
 * text does not extend what the row showed, else word by word. Returns the function that stops a
 * running reveal (what was shown so far stays remembered).
 */
export function revealTranslation(
  key: string,
  target: string,
  live: boolean,
  show: (text: string) => void,
  cache: RevealCache = pageRevealCache,
): () => void {
  const shown = cache.get(key) ?? "";
  const plan = live ? planReveal(shown, target) : null;
  if (plan === null) {
    cache.set(key, target);
    show(target);
    return () => undefined;
  }
  let text = shown;
  let next = 0;
  show(text);
  const timer = setInterval(() => {
    const step = plan.pieces.slice(next, next + plan.perTick);
    next += step.length;
    text += step.join("");
    cache.set(key, text);
    show(text);
    if (next >= plan.pieces.length) clearInterval(timer);
  }, plan.intervalMs);
  return () => clearInterval(timer);
}
