// Pen strokes for the annotation benchmarks: random walks of 50 points over a 16:9 overlay, in
// height units, from a fixed seed so every run draws the same picture.

/** `count` pen strokes of `points` points each. */
export function penStrokes(count, points = 50, seed = 42) {
  let state = seed;
  const random = () => {
    state = (state * 1664525 + 1013904223) % 4294967296;
    return state / 4294967296;
  };
  const colors = ["#ff3b30", "#ffcc00", "#34c759", "#0a84ff", "#ffffff"];
  return Array.from({ length: count }, () => {
    let x = random() * (16 / 9);
    let y = random();
    const path = [];
    for (let i = 0; i < points; i++) {
      x = Math.min(16 / 9, Math.max(0, x + (random() - 0.5) * 0.02));
      y = Math.min(1, Math.max(0, y + (random() - 0.5) * 0.02));
      path.push({ x, y });
    }
    return {
      tool: "pen",
      color: colors[Math.floor(random() * colors.length)],
      width: 0.006,
      points: path,
    };
  });
}

/** Median of a list of numbers. */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
