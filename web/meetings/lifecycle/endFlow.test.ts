import { afterEach, describe, expect, it, vi } from "vitest";
import {
  chooseEndPath,
  DoneSignal,
  endConfirmationTimeoutMs,
  runSessionEnd,
  type EndPath,
  type EndPathMeeting,
  type EndRequest,
  type EndSteps,
} from "./endFlow";

afterEach(() => {
  vi.useRealTimers();
});

describe("end path", () => {
  // Proves which way "End meeting" takes for each session state and meeting.
  const live: EndPathMeeting = { status: "uploading", scheduled: false };
  const scheduledPending: EndPathMeeting = { status: "pending", scheduled: true };
  it.each<[string, EndPathMeeting, EndPath]>([
    ["recording", live, "endDialog"],
    ["paused", live, "endDialog"],
    ["connecting", live, "forceEnd"],
    ["connecting", scheduledPending, "forceEnd"],
    ["idle", scheduledPending, "endScheduled"],
    ["done", scheduledPending, "endScheduled"],
    ["idle", { status: "pending", scheduled: false }, "none"],
    ["idle", { status: "done", scheduled: true }, "none"],
    ["finalizing", live, "none"],
  ])("session %s, meeting %j", (state, meeting, expected) => {
    expect(chooseEndPath(state, meeting)).toBe(expected);
  });

  // Proves that an end the server did not confirm can be repeated by force, and only then.
  it.each<[string, EndPathMeeting, EndPath]>([
    ["finalizing", live, "forceEnd"],
    ["done", live, "forceEnd"],
    ["recording", live, "endDialog"],
    ["finalizing", { status: "done" }, "none"],
    ["done", { status: "error" }, "none"],
    ["idle", live, "none"],
  ])("after an unconfirmed end: session %s, meeting %j", (state, meeting, expected) => {
    expect(chooseEndPath(state, meeting, true)).toBe(expected);
  });
});

/** A session whose stop the test confirms (or not) through `signal`. */
function fakeEnd(failing: "note" | "mail" | null = null) {
  const log: string[] = [];
  const signal = new DoneSignal();
  const steps: EndSteps = {
    saveNote: async (content) => {
      log.push(`note ${content}`);
      if (failing === "note") throw new Error("note refused");
    },
    requestSummaryMail: async (guests, templateId) => {
      log.push(`mail ${guests.join(",")} ${templateId}`);
      if (failing === "mail") throw new Error("mail refused");
    },
    stop: () => log.push("stop"),
    waitForDone: () => signal.wait(),
  };
  return { log, signal, steps };
}

const withAll: EndRequest = { note: " Ship it \n", guests: ["a@x.co"], templateId: "t1" };

describe("session end", () => {
  // Proves the order: note, mail, stop; and that the end counts once the session reports done.
  it("saves the note, asks for the mail, stops and ends on the server's confirmation", async () => {
    const { log, signal, steps } = fakeEnd();
    const ending = runSessionEnd(withAll, steps);
    await vi.waitFor(() => expect(log).toContain("stop"));
    signal.confirm();
    expect(await ending).toBe("ended");
    expect(log).toEqual(["note Ship it", "mail a@x.co t1", "stop"]);
  });

  it("only stops when there is neither note nor guest", async () => {
    const { log, signal, steps } = fakeEnd();
    const ending = runSessionEnd({ note: "   ", guests: [], templateId: null }, steps);
    await vi.waitFor(() => expect(log).toEqual(["stop"]));
    signal.confirm();
    expect(await ending).toBe("ended");
  });

  // Proves the 30-second limit: one moment short is still waiting, the limit gives up.
  it("gives up after 30 seconds without confirmation", async () => {
    vi.useFakeTimers();
    const { log, steps } = fakeEnd();
    let outcome: string | null = null;
    void runSessionEnd(withAll, steps).then((result) => (outcome = result));
    await vi.advanceTimersByTimeAsync(endConfirmationTimeoutMs - 1);
    expect(log.at(-1)).toBe("stop");
    expect(outcome).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(outcome).toBe("unconfirmed");
  });

  it("clears its timer once confirmed", async () => {
    vi.useFakeTimers();
    const { signal, steps } = fakeEnd();
    const ending = runSessionEnd(withAll, steps);
    await vi.advanceTimersByTimeAsync(10);
    signal.confirm();
    expect(await ending).toBe("ended");
    expect(vi.getTimerCount()).toBe(0);
  });

  // Proves a failing note or mail does not stop the meeting.
  it.each<["note" | "mail", string[]]>([
    ["note", ["note Ship it"]],
    ["mail", ["note Ship it", "mail a@x.co t1"]],
  ])("keeps the meeting running when the %s fails", async (failing, expected) => {
    const { log, steps } = fakeEnd(failing);
    await expect(runSessionEnd(withAll, steps)).rejects.toThrow(`${failing} refused`);
    expect(log).toEqual(expected);
  });
});
