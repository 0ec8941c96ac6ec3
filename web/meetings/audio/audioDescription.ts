// The audio setup as the backend's diagnostics see it: the field `audio` of the capture session
// report.
import type { AudioCapture } from "./capture";

/** What kind of device a label suggests. */
export type DeviceTypeHint = "bluetooth" | "usb" | "virtual" | "builtin" | "unknown";

const HINTS: ReadonlyArray<readonly [DeviceTypeHint, readonly string[]]> = [
  ["bluetooth", ["airpods", "bluetooth"]],
  ["usb", ["usb"]],
  ["virtual", ["vb-cable", "stereo mix", "virtual", "blackhole", "loopback"]],
  ["builtin", ["built-in", "internal", "iphone", "ipad", "macbook"]],
];

/** The device kind a label suggests; the first matching kind wins. */
export function deviceTypeHint(label: string): DeviceTypeHint {
  const lower = label.toLowerCase();
  return HINTS.find(([, words]) => words.some((word) => lower.includes(word)))?.[0] ?? "unknown";
}

/** The audio description; empty and missing values are left out. */
export type AudioDescription = {
  device_id?: string;
  device_label?: string;
  device_type_hint?: DeviceTypeHint;
  sample_rate?: number;
  sample_size?: number;
  channel_count?: number;
  latency?: number;
  echo_cancellation?: boolean;
  noise_suppression?: boolean;
  auto_gain_control?: boolean;
  track_state?: string;
  muted?: boolean;
  enabled?: boolean;
  audio_context_state?: string;
  audio_context_sample_rate?: number;
  audio_frames_processed?: number;
  tts_context_state?: string;
  audio_session_type?: string;
};

/** What the recorder adds to the capture's own state. */
export type AudioDescriptionExtras = {
  framesProcessed?: number;
  /** State of the spoken-translation playback context, when there is one. */
  ttsContextState?: string | null;
};

type SettingsWithLatency = MediaTrackSettings & { latency?: number; sampleSize?: number };

function compact(values: Record<string, unknown>): AudioDescription {
  const kept = Object.entries(values).filter(
    ([, value]) => value !== undefined && value !== null && value !== "",
  );
  return Object.fromEntries(kept) as AudioDescription;
}

/** The description of `capture` (or of what the recorder knows without one). */
export function describeAudio(
  capture: AudioCapture | null,
  extras: AudioDescriptionExtras = {},
): AudioDescription {
  const track = capture?.inputTrack ?? null;
  const settings: SettingsWithLatency = track?.getSettings() ?? {};
  const session = (
    globalThis.navigator as (Navigator & { audioSession?: { type?: string } }) | undefined
  )?.audioSession;
  return compact({
    device_id: settings.deviceId,
    device_label: track?.label,
    device_type_hint: track ? deviceTypeHint(track.label) : undefined,
    sample_rate: settings.sampleRate,
    sample_size: settings.sampleSize,
    channel_count: settings.channelCount,
    latency: settings.latency,
    echo_cancellation: settings.echoCancellation,
    noise_suppression: settings.noiseSuppression,
    auto_gain_control: settings.autoGainControl,
    track_state: track?.readyState,
    muted: track?.muted,
    enabled: track?.enabled,
    audio_context_state: capture?.audioContext.state,
    audio_context_sample_rate: capture?.audioContext.sampleRate,
    audio_frames_processed: extras.framesProcessed,
    tts_context_state: extras.ttsContextState,
    audio_session_type: session?.type,
  });
}
