/** Sizes, rates and timings of audio capture and streaming. */
export const audioDefaults = {
  /** Sample rate of the PCM the speech server takes. */
  targetRate: 16_000,
  /** Duration of one frame sent to the speech server. */
  chunkIntervalMs: 60,
  /** Smallest frame, whatever the interval asked for. */
  minFrameSamples: 160,
  /** Frames per audio callback of the recorder's processor. */
  processorBufferSize: 4096,
  /** Frames per callback of the processor that only waits for the first audio of a new microphone. */
  firstFrameBufferSize: 1024,
  /** The queue keeps at most 60 seconds of audio at the target rate. */
  queueLimitSamples: 960_000,
  /** Identical loud blocks in a row after which the input counts as stuck. */
  stallRepeatLimit: 8,
  /** Peak below which a repeated block is silence, never a stall. */
  stallPeakThreshold: 0.01,
  /** How long the microphone permission prompt may take. */
  microphoneTimeoutMs: 15_000,
  /** How long the share picker may stay open. */
  displayTimeoutMs: 60_000,
  /** How long a suspended playback context may take to run. */
  contextResumeTimeoutMs: 5_000,
  /** FFT size of the level and probe analysers. */
  analyserFftSize: 1024,
  /** Gain of each source in the mixed graph. */
  mixGain: 0.75,
  /** Without a frame sent this long after the stream started, the session ends. */
  audioStartTimeoutMs: 5_000,
  /** Period of the audio health check. */
  healthTickMs: 3_000,
  /** Recoveries in a row the health check may start. */
  healthAttemptLimit: 3,
  /** Least time between two recoveries started by the health check. */
  healthRetryGapMs: 10_000,
  /** Bars of the level meter. */
  levelCount: 48,
  /** Least time between two level readings. */
  levelThrottleMs: 80,
  /** Highest frequency the level meter shows. */
  levelMaxHz: 8_000,
  /** A level reading whose every bar stays below this is no sound at all. */
  soundlessLevel: 0.05,
  /** How long the meter reads no sound before the page warns about it. */
  soundlessWarningMs: 10_000,
  /** How long the level probe listens. */
  probeDurationMs: 3_000,
  /** How often the level probe samples. */
  probeIntervalMs: 100,
  /** A source whose peak stays below this many dB counts as silent. */
  silentDb: -60,
  /** Period of the diagnostics heartbeat. */
  diagnosticsHeartbeatMs: 5_000,
  /** Diagnostics entries kept in storage. */
  diagnosticsLogLimit: 200,
  /** Local storage key that switches recording diagnostics on with the value "1". */
  diagnosticsFlagKey: "tavrel_recording_diagnostics",
  /** Local storage key of the kept diagnostics entries. */
  diagnosticsLogKey: "tavrel_recording_diagnostics_log",
} as const;
