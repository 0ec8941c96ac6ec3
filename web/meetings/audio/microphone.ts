// Opening a microphone: reuse a stream the caller already holds, else ask getUserMedia, and make
// sure the web view really opened the device that was asked for.
import { audioDefaults } from "./audioDefaults";
import { CaptureError } from "./captureErrors";
import { captureCancelled, raceCaptureRequest } from "./captureRequest";
import { mayHaveAudioInput } from "./devices";
import { liveAudioTrack, stopStream } from "./tracks";

/** What `openMicrophone` opens. */
export type OpenMicrophoneOptions = {
  /** The device to open; absent for the default device. */
  deviceId?: string;
  /** A stream opened earlier, used when it still has a live track on the device. */
  initialStream?: MediaStream | null;
  /** How long the permission prompt may take (15 seconds unless given). */
  timeoutMs?: number;
  signal?: AbortSignal;
};

type AudioSessionType = "auto" | "play-and-record";
type NavigatorWithAudioSession = Navigator & { audioSession?: { type: string } };

/** Sets the web view's audio session type where it exposes one. */
function setAudioSessionType(type: AudioSessionType): void {
  const session = (globalThis.navigator as NavigatorWithAudioSession | undefined)?.audioSession;
  if (session) session.type = type;
}

/** The error of a web view that has no getUserMedia. */
export function cannotCaptureInput(): CaptureError {
  return new CaptureError(
    "NotSupportedError",
    "This browser cannot capture audio input. Use Chrome or Edge.",
  );
}

/** Whether the stream has a live track that reports `deviceId` (or reports no device). */
function opensDevice(stream: MediaStream, deviceId: string | undefined): boolean {
  const track = liveAudioTrack(stream);
  if (!track) return false;
  if (!deviceId) return true;
  const reported = track.getSettings().deviceId;
  return !reported || reported === deviceId;
}

function audioConstraints(deviceId: string | undefined): MediaTrackConstraints {
  return {
    ...(deviceId ? { deviceId: { exact: deviceId } } : {}),
    echoCancellation: true,
    noiseSuppression: true,
    autoGainControl: true,
    channelCount: 1,
  };
}

async function requestMicrophone(
  deviceId: string | undefined,
  timeoutMs: number,
  signal: AbortSignal | undefined,
): Promise<MediaStream> {
  const media = globalThis.navigator?.mediaDevices;
  if (typeof media?.getUserMedia !== "function") throw cannotCaptureInput();
  // A cancelled capture never opens a permission prompt.
  if (signal?.aborted) throw captureCancelled();
  setAudioSessionType("auto");
  try {
    return await raceCaptureRequest<MediaStream>(
      media.getUserMedia({ audio: audioConstraints(deviceId) }),
      {
        timeoutMs,
        signal,
        releaseLate: stopStream,
      },
    );
  } catch (error) {
    const name = (error as { name?: unknown } | null)?.name;
    if (
      (name === "OverconstrainedError" || name === "ConstraintNotSatisfiedError") &&
      !(await mayHaveAudioInput())
    ) {
      throw new CaptureError("NotFoundError", "No microphone was found.");
    }
    throw error;
  } finally {
    setAudioSessionType("play-and-record");
  }
}

/** A stream with a live track on the asked device (or the default one). */
export async function openMicrophone({
  deviceId,
  initialStream,
  timeoutMs = audioDefaults.microphoneTimeoutMs,
  signal,
}: OpenMicrophoneOptions): Promise<MediaStream> {
  setAudioSessionType("play-and-record");
  if (initialStream) {
    if (opensDevice(initialStream, deviceId)) return initialStream;
    stopStream(initialStream);
  }
  // Some web views quietly open another device than the one asked for; ask once more.
  const tries = deviceId ? 2 : 1;
  for (let attempt = 0; attempt < tries; attempt += 1) {
    const stream = await requestMicrophone(deviceId, timeoutMs, signal);
    if (opensDevice(stream, deviceId)) return stream;
    stopStream(stream);
  }
  throw new CaptureError(
    "OverconstrainedError",
    "The browser did not activate the selected audio input device.",
    "deviceId",
  );
}
