// Diagnostic lines about the capture's sources, sent when the server asks to trace a resume.
import { audioDefaults } from "./audioDefaults";
import type { AudioCapture } from "./capture";
import { pageTimers, type Timers } from "./timers";

function trackText(track: MediaStreamTrack | null): string {
  if (!track) return "không có track";
  const marks: string[] = [track.readyState];
  if (track.muted) marks.push("bị tắt tiếng");
  if (!track.enabled) marks.push("bị vô hiệu hóa");
  return `"${track.label}" ${marks.join(", ")}`;
}

/** One line naming each source with its track's state, and the playback context's state. */
export function describeSourcesProbe(capture: AudioCapture): string {
  const sources = capture
    .probeSources()
    .map((source) => `${source.name}: ${trackText(source.track)}`);
  return `Nguồn âm thanh: ${sources.join("; ")}; ngữ cảnh âm thanh: ${capture.audioContext.state}`;
}

/** 20·log10 of a peak magnitude; minus infinity for silence. */
export function peakDecibels(peak: number): number {
  return peak > 0 ? 20 * Math.log10(peak) : -Infinity;
}

function decibelText(db: number): string {
  const value = Number.isFinite(db) ? `${db.toFixed(1)} dB` : "-∞ dB";
  return db < audioDefaults.silentDb ? `${value} (im lặng)` : value;
}

/** A line with each source's peak level over 3 seconds, sampled every 100 ms. */
export function measurePeakLevels(
  capture: AudioCapture,
  timers: Timers = pageTimers,
): Promise<string> {
  const sources = capture.probeSources().map((source) => ({
    name: source.name,
    analyser: source.analyser,
    samples: new Float32Array(source.analyser.fftSize),
    peak: 0,
  }));
  const readings = Math.round(audioDefaults.probeDurationMs / audioDefaults.probeIntervalMs);
  return new Promise((resolve) => {
    let taken = 0;
    const handle = timers.setInterval(() => {
      for (const source of sources) {
        source.analyser.getFloatTimeDomainData(source.samples);
        for (const sample of source.samples) source.peak = Math.max(source.peak, Math.abs(sample));
      }
      taken += 1;
      if (taken < readings) return;
      timers.clearInterval(handle);
      const parts = sources.map(
        (source) => `${source.name}: ${decibelText(peakDecibels(source.peak))}`,
      );
      resolve(`Mức đỉnh trong 3 giây: ${parts.join("; ")}`);
    }, audioDefaults.probeIntervalMs);
  });
}
