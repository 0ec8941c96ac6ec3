// The recorder's ports in the page: the real audio capture, the owner socket and the backend.
import {
  describeClient,
  fetchRecordingStatus,
  reportCaptureSession,
  reportClientError,
  sendCaptureTrace,
} from "@/api/recordingSession";
import { buildSettings } from "@/lib/config";
import { captureErrorCode } from "../audio/captureErrors";
import { recordingDiagnosticsEnabled } from "../audio/recordingDiagnostics";
import { OwnerSocket } from "../stream/ownerSocket";
import { openRecorderAudio } from "./audioSession";
import type { RecorderPorts } from "./ports";
import { streamToken } from "./streamToken";

/** Ports that reach the microphone, the speech server and the backend. */
export function pageRecorderPorts(): RecorderPorts {
  return {
    openAudio: openRecorderAudio,
    captureErrorCode,
    openConnection: (options) => new OwnerSocket(options),
    getToken: streamToken,
    backend: {
      fetchRecordingStatus,
      reportCaptureSession,
      sendCaptureTrace,
      describeClient,
      reportClientError,
    },
    diagnostics: recordingDiagnosticsEnabled,
    appVersion: buildSettings.clientVersion,
  };
}
