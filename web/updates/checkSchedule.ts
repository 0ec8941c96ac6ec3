// When the dialog runs its automatic checks: one value for the whole page, so that remounting the
// dialog (or a meeting in between) never loses the schedule's place.
import { updateDefaults } from "./updateDefaults";

/** The next automatic check of one page. */
export type CheckSchedule = {
  /** Time of the next automatic check, in milliseconds since 1970. */
  nextCheckAt(): number;
  /** Whether a check is due at `now`; when it is, the next one moves to `now` plus an hour. */
  takeDue(now: number): boolean;
};

/** A schedule whose first check falls 30 seconds after `loadedAt`. */
export function createCheckSchedule(loadedAt: number): CheckSchedule {
  let next = loadedAt + updateDefaults.firstCheckDelayMs;
  return {
    nextCheckAt: () => next,
    takeDue(now) {
      if (now < next) return false;
      next = now + updateDefaults.checkIntervalMs;
      return true;
    },
  };
}

/** The schedule of this page load, counted from when this code was loaded. */
export const pageCheckSchedule: CheckSchedule = createCheckSchedule(Date.now());
