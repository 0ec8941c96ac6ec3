// Turning Web Audio blocks into the speech server's PCM: 16 kHz, mono, signed 16-bit.
import { audioDefaults } from "./audioDefaults";

/** Samples per frame sent to the speech server for a frame duration in milliseconds. */
export function frameSampleCount(chunkIntervalMs: number = audioDefaults.chunkIntervalMs): number {
  return Math.max(
    audioDefaults.minFrameSamples,
    Math.round((audioDefaults.targetRate * chunkIntervalMs) / 1000),
  );
}

/**
 * The block at 16 kHz by box averaging: each output sample is the mean of the input samples it
 * covers. A 16 kHz block comes back as it is.
 */
export function resampleTo16k(block: Float32Array, inputRate: number): Float32Array {
  if (inputRate === audioDefaults.targetRate) return block;
  const ratio = inputRate / audioDefaults.targetRate;
  const n = block.length;
  const output = new Float32Array(Math.floor(n / ratio));
  // Box i spans floor(i × ratio) up to floor((i + 1) × ratio), at least one sample, within the block.
  let start = 0;
  for (let i = 0; i < output.length; i += 1) {
    const next = Math.floor((i + 1) * ratio);
    const end = Math.min(n, Math.max(start + 1, next));
    let sum = 0;
    for (let j = start; j < end; j += 1) sum += block[j]!;
    output[i] = sum / (end - start);
    start = next;
  }
  return output;
}

/** Signed 16-bit samples: clamped to -1..1, negatives scaled by 32768, the rest by 32767. */
export function toInt16(samples: Float32Array): Int16Array {
  const output = new Int16Array(samples.length);
  for (let i = 0; i < samples.length; i += 1) {
    const value = Math.max(-1, Math.min(1, samples[i]!));
    // The typed array drops the fraction, as the server expects.
    output[i] = value < 0 ? value * 32768 : value * 32767;
  }
  return output;
}
