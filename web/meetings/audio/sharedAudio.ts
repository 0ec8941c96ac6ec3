// Asking the user for a screen, window or tab with its audio, for the mixed capture mode. Every
// failure here is marked as coming from the shared source, which has error codes of its own.
import { audioDefaults } from "./audioDefaults";
import { CaptureError, fromSharedSource } from "./captureErrors";
import { raceCaptureRequest } from "./captureRequest";
import { isUsableTrack, stopStream } from "./tracks";

// Browser-specific picker options beyond the typed display-media options.
const DISPLAY_REQUEST = {
  video: { displaySurface: "browser" },
  audio: {
    echoCancellation: false,
    noiseSuppression: false,
    autoGainControl: false,
    channelCount: 2,
  },
  selfBrowserSurface: "exclude",
  surfaceSwitching: "include",
  systemAudio: "include",
} as DisplayMediaStreamOptions;

/** Whether the stream has a shared audio track that gives audio now. */
export function hasUsableSharedAudio(stream: MediaStream | null | undefined): boolean {
  return !!stream && stream.getAudioTracks().some(isUsableTrack);
}

/** A display stream with usable audio (its video included), chosen by the user in the picker. */
export async function requestSharedAudio(signal?: AbortSignal): Promise<MediaStream> {
  try {
    const media = globalThis.navigator?.mediaDevices;
    if (typeof media?.getDisplayMedia !== "function") {
      throw new CaptureError(
        "NotSupportedError",
        "This browser cannot capture shared tab/system audio. Use Chrome or Edge, or choose Input device only with Stereo Mix/VB-CABLE.",
      );
    }
    const stream = await raceCaptureRequest<MediaStream>(media.getDisplayMedia(DISPLAY_REQUEST), {
      timeoutMs: audioDefaults.displayTimeoutMs,
      signal,
      releaseLate: stopStream,
    });
    if (!hasUsableSharedAudio(stream)) {
      stopStream(stream);
      throw new CaptureError(
        "NotFoundError",
        "No shared audio is available. Select a source and enable audio sharing.",
      );
    }
    return stream;
  } catch (error) {
    throw fromSharedSource(error);
  }
}
