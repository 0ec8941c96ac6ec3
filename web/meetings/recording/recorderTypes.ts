// The recorder's options, its start options and what the meeting page reads from it.
import type { ServerFrame, SpeechContext, TranscriptSegment, TranslationMode } from "@/api/speech";
import type { AudioSourceMode } from "../audio/captureMode";

/** The session's states. */
export type RecorderState = "idle" | "connecting" | "recording" | "paused" | "finalizing" | "done";

/** Given by the meeting page. */
export type RecorderOptions = {
  projectId: string;
  recordingName?: string;
  resumeRecordingId?: string | null;
  initialElapsedSeconds?: number;
  audioSourceMode?: AudioSourceMode;
  audioInputDeviceId?: string;
  /** A microphone stream opened by the creation form; used once. */
  initialAudioStream?: MediaStream | null;
  speechLanguages?: string[];
  translationMode?: TranslationMode;
  translationLanguage?: string | null;
  translationLanguageA?: string | null;
  translationLanguageB?: string | null;
  deepTranslation?: boolean;
  /** Spoken-translation preferences, handed to the playback engine. */
  ttsEnabled?: boolean;
  ttsLanguage?: string;
  ttsVoice?: string;
  ttsLanguageSettings?: unknown;
  sttContext?: SpeechContext | null;
  sonioxMaxEndpointDelayMs?: number | null;
  sonioxEndpointSensitivity?: number | null;
  sonioxEndpointLatencyAdjustmentLevel?: number | null;
  chunkIntervalMs?: number;
  onDone?(recordingId: string, autoFinalizedReason: string | null): void;
  onStopError?(message: string): void;
  onStartError?(code: number): void;
  onRoomEvent?(frame: ServerFrame): void;
  onSuperseded?(recordingId: string | null): void;
};

/** Defaults of the options. */
export const recorderDefaults = {
  recordingName: "New Recording",
  initialElapsedSeconds: 0,
  audioSourceMode: "input_only",
  translationMode: "one_way",
  ttsEnabled: false,
  ttsLanguage: "",
  ttsVoice: "auto",
  chunkIntervalMs: 60,
} as const;

/** Options of one start. */
export type StartOptions = {
  /** Replaces the recorder's speech context when given. */
  sttContext?: SpeechContext | null;
  /** The page's own step before the socket opens; its failure is rethrown to the page. */
  beforeConnect?(signal: AbortSignal): Promise<void>;
  /** The start resumes an existing meeting. */
  resumed?: boolean;
  /** Moves the live meeting from another tab or device to this one. */
  takeover?: boolean;
};

/** Settings changed during a session; the optional ones are sent only when given. */
export type ReconfigureSettings = {
  translationMode?: TranslationMode;
  translationLanguage?: string | null;
  translationLanguageA?: string | null;
  translationLanguageB?: string | null;
  speechLanguages?: string[];
  deepTranslation?: boolean | null;
  sttContext?: SpeechContext | null;
  sonioxMaxEndpointDelayMs?: number | null;
  sonioxEndpointSensitivity?: number | null;
  sonioxEndpointLatencyAdjustmentLevel?: number | null;
};

/** What the meeting page reads. */
export type RecorderOutput = {
  state: RecorderState;
  recordingId: string | null;
  segments: TranscriptSegment[];
  partialSegments: TranscriptSegment[];
  elapsedSeconds: number;
  audioLevels: number[];
  error: string | null;
  providerReconnecting: boolean;
  microphoneRecovering: boolean;
};
