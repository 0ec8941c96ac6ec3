// The update button's manual check: what the reply of "check" means for the button and whether
// the dialog should be told to open.
import type { UpdateState } from "./updateApi";

/** Outcome shown under the update button. */
export type CheckStatus = "none" | "checking" | "upToDate" | "busy" | "afterMeeting" | "failed";

/** What a finished manual check leads to. */
export type CheckOutcome = {
  /** The status to show (for 4 seconds unless "none"). */
  readonly status: CheckStatus;
  /** The version inserted into the status text. */
  readonly versionText: string;
  /** A release is ready and not in a meeting: forget "Later" and make the dialog re-read. */
  readonly announceReady: boolean;
};

/** Turns the reply of a manual "check" (or its failure, null) into the button's outcome. */
export function manualCheckOutcome(reply: UpdateState | null, inMeeting: boolean): CheckOutcome {
  if (reply === null) return { status: "failed", versionText: "", announceReady: false };
  const versionText = reply.ready?.version ?? reply.version;
  if (reply.ready !== null) {
    return inMeeting
      ? { status: "afterMeeting", versionText, announceReady: false }
      : { status: "none", versionText, announceReady: true };
  }
  return { status: reply.busy ? "busy" : "upToDate", versionText, announceReady: false };
}
