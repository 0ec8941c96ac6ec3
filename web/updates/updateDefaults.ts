/** Timings of the update prompt. */
export const updateDefaults = {
  /** The first automatic check runs this long after the client's code was loaded. */
  firstCheckDelayMs: 30_000,
  /** Later automatic checks run this long after the previous one. */
  checkIntervalMs: 3_600_000,
  /** How often the dialog compares the clock with the next automatic check. */
  scheduleTickMs: 15_000,
  /** Seconds a mandatory release waits before restarting by itself. */
  countdownSeconds: 60,
  /** How long the update button shows the outcome of a manual check. */
  statusVisibleMs: 4_000,
  /** Session storage key of the version the user chose "Later" for. */
  postponedKey: "tavrel.desktopUpdateLater",
} as const;
