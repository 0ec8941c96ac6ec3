import { describe, expect, it, vi } from "vitest";
import { openAudioCapture } from "./capture";
import { describeSourcesProbe, measurePeakLevels, peakDecibels } from "./captureProbes";
import { fakeMediaEachTest } from "./testing/captureTestSetup";
import { FakeAnalyser } from "./testing/fakeMedia";

const installed = fakeMediaEachTest();

describe("peak in decibels", () => {
  // Proves 20·log10 of the peak, minus infinity for silence.
  it.each([
    [1, 0],
    [0.5, -6.0206],
    [0.001, -60],
    [0, -Infinity],
  ])("%f is %f dB", (peak, db) => {
    if (db === -Infinity) expect(peakDecibels(peak)).toBe(-Infinity);
    else expect(peakDecibels(peak)).toBeCloseTo(db, 3);
  });
});

describe("capture probes", () => {
  // Proves the source line names each source with its label, state and marks, and the context.
  it("describes the sources", async () => {
    const capture = await openAudioCapture({ mode: "input_plus_shared", inputDeviceId: "mic-a" });
    const [mic, shared] = capture.probeSources();
    (mic!.track as unknown as { muted: boolean }).muted = true;
    shared!.track!.enabled = false;
    shared!.track!.stop();
    const line = describeSourcesProbe(capture);
    expect(line).toMatch(/mic: "Mic mic-a" live, bị tắt tiếng;/);
    expect(line).toMatch(/shared: "System audio" ended, bị vô hiệu hóa;/);
    expect(line).toMatch(/running$/);
  });

  // Proves the peaks are the largest magnitude over 30 readings 100 ms apart, silence marked.
  it("measures peaks over 3 seconds", async () => {
    vi.useFakeTimers();
    const capture = await openAudioCapture({ mode: "input_plus_shared" });
    const [mic, shared] = capture
      .probeSources()
      .map((source) => source.analyser as unknown as FakeAnalyser);
    let resolved: string | null = null;
    void measurePeakLevels(capture).then((line) => (resolved = line));
    mic!.timeDomain = Float32Array.of(0.1, -0.5, 0.2);
    await vi.advanceTimersByTimeAsync(1_000);
    mic!.timeDomain = Float32Array.of(0.25);
    shared!.timeDomain = Float32Array.of(0.0005);
    await vi.advanceTimersByTimeAsync(1_900);
    expect(resolved).toBeNull();
    shared!.timeDomain = new Float32Array(4);
    await vi.advanceTimersByTimeAsync(100);
    expect(resolved).toBe("Mức đỉnh trong 3 giây: mic: -6.0 dB; shared: -66.0 dB (im lặng)");
  });

  // Proves a source with no sound at all reads minus infinity, marked silent.
  it("reports silence", async () => {
    vi.useFakeTimers();
    const capture = await openAudioCapture({ mode: "input_only" });
    const line = measurePeakLevels(capture);
    await vi.advanceTimersByTimeAsync(3_000);
    expect(await line).toBe("Mức đỉnh trong 3 giây: mic: -∞ dB (im lặng)");
  });
});
