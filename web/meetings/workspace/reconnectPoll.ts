// Watching the backend for a meeting of this user that still runs elsewhere (after a reload, or in
// another window), so that the user can go back to it.
import type { RunningMeeting } from "@/api/activeMeeting";
import { isFinishedStatus } from "@/api/meetingDetail";
import { stopRecentlyRequested } from "../setup/meetingSetup";

/** Timing of the poll. */
export const reconnectPollDefaults = {
  intervalMs: 5_000,
  /** Empty replies in a row after which the poll gives up. */
  maxEmptyReplies: 6,
} as const;

/** One reply of the poll: the running meeting or null, or a failed request. */
export type PollReply = { meeting: RunningMeeting | null } | { failed: true };

/** What a reply leads to: the notice to show (undefined: keep it), and whether to ask again. */
export type PollStep = {
  notice: RunningMeeting | null | undefined;
  pollAgain: boolean;
  emptyReplies: number;
};

/** The step after `reply`, given the empty replies in a row so far. */
export function reconnectStep(reply: PollReply, emptyReplies: number, now: number): PollStep {
  if ("failed" in reply) return { notice: undefined, pollAgain: true, emptyReplies };
  const meeting = reply.meeting;
  if (meeting === null) {
    const empty = emptyReplies + 1;
    return {
      notice: null,
      pollAgain: empty < reconnectPollDefaults.maxEmptyReplies,
      emptyReplies: empty,
    };
  }
  const ended = isFinishedStatus(meeting.status);
  // A meeting the user just asked to end is on its way out; an older request is forgotten.
  if (ended || stopRecentlyRequested(meeting.id, now))
    return { notice: null, pollAgain: false, emptyReplies: 0 };
  return { notice: meeting, pollAgain: true, emptyReplies: 0 };
}

/** What the poll needs from its page. */
export type ReconnectPollPorts = {
  fetchMeeting(): Promise<RunningMeeting | null>;
  onNotice(meeting: RunningMeeting | null): void;
  now?(): number;
};

/** Starts polling at once; returns the function that stops it. */
export function startReconnectPoll(ports: ReconnectPollPorts): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let emptyReplies = 0;
  const poll = async () => {
    let reply: PollReply;
    try {
      reply = { meeting: await ports.fetchMeeting() };
    } catch {
      reply = { failed: true };
    }
    if (stopped) return;
    const step = reconnectStep(reply, emptyReplies, ports.now?.() ?? Date.now());
    emptyReplies = step.emptyReplies;
    if (step.notice !== undefined) ports.onNotice(step.notice);
    if (step.pollAgain) timer = setTimeout(() => void poll(), reconnectPollDefaults.intervalMs);
  };
  void poll();
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}
