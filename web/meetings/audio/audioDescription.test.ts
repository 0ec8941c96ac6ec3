import { describe, expect, it } from "vitest";
import { describeAudio, deviceTypeHint } from "./audioDescription";
import { openAudioCapture } from "./capture";
import { fakeMediaEachTest } from "./testing/captureTestSetup";
import { FakeStream, FakeTrack } from "./testing/fakeMedia";

describe("device type hint", () => {
  // Proves the first matching kind wins, in any case.
  it.each([
    ["AirPods Pro", "bluetooth"],
    ["Bluetooth USB Headset", "bluetooth"],
    ["USB Audio Device", "usb"],
    ["VB-Cable Output", "virtual"],
    ["Stereo Mix (Realtek)", "virtual"],
    ["BlackHole 2ch", "virtual"],
    ["Loopback Audio", "virtual"],
    ["Virtual USB mic", "usb"],
    ["MacBook Pro Microphone", "builtin"],
    ["Built-in Microphone", "builtin"],
    ["Internal Mic", "builtin"],
    ["iPhone Microphone", "builtin"],
    ["Jabra Speak 510", "unknown"],
    ["", "unknown"],
  ])("%j is %s", (label, hint) => {
    expect(deviceTypeHint(label)).toBe(hint);
  });
});

describe("audio description", () => {
  const installed = fakeMediaEachTest();

  // Proves the track's settings, its state and the context's come together, empty ones left out.
  it("describes a capture", async () => {
    const track = new FakeTrack("audio", "USB Audio Device", {
      deviceId: "usb-1",
      sampleRate: 48_000,
      channelCount: 1,
      echoCancellation: true,
      noiseSuppression: false,
      groupId: "",
    });
    installed.media.onUserMedia = () => Promise.resolve(new FakeStream([track]));
    const capture = await openAudioCapture({ mode: "input_only", inputDeviceId: "usb-1" });
    installed.audioSession.type = "play-and-record";
    expect(describeAudio(capture, { framesProcessed: 42, ttsContextState: null })).toEqual({
      device_id: "usb-1",
      device_label: "USB Audio Device",
      device_type_hint: "usb",
      sample_rate: 48_000,
      channel_count: 1,
      echo_cancellation: true,
      noise_suppression: false,
      track_state: "live",
      muted: false,
      enabled: true,
      audio_context_state: "running",
      audio_context_sample_rate: 48_000,
      audio_frames_processed: 42,
      audio_session_type: "play-and-record",
    });
  });

  // Proves a session without capture still reports what the recorder knows.
  it("describes no capture", () => {
    installed.restore();
    expect(describeAudio(null, { framesProcessed: 0, ttsContextState: "suspended" })).toEqual({
      audio_frames_processed: 0,
      tts_context_state: "suspended",
    });
  });
});
