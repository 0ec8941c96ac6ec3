// The silence warning: a recording whose meter has read no sound at all for a while most likely
// has the wrong or a muted input device, which the user should hear about before the meeting ends
// with an empty transcript.
import { audioDefaults } from "./audioDefaults";

/** Whether every bar of one level reading is below the level of any sound. */
export function isSoundless(levels: readonly number[]): boolean {
  return levels.every((level) => level < audioDefaults.soundlessLevel);
}

/** Follows the meter's readings and says when the silence warning shows. */
export class SilenceWatch {
  private soundlessSince: number | null = null;

  /** Takes the reading made at `now` (milliseconds); true while the warning shows. */
  observe(levels: readonly number[], now: number): boolean {
    if (!isSoundless(levels)) {
      this.soundlessSince = null;
      return false;
    }
    this.soundlessSince ??= now;
    return now - this.soundlessSince >= audioDefaults.soundlessWarningMs;
  }
}
