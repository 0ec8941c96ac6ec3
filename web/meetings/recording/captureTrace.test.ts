import { describe, expect, it } from "vitest";
import type { CaptureTraceBatch } from "@/api/recordingSession";
import { CaptureTrace, redactTokens, traceLine } from "./captureTrace";

const at = new Date("2026-03-04T05:06:07.891Z");

describe("trace line", () => {
  // Proves the time format, the error suffix and the cut.
  it.each<[string, string, unknown, string]>([
    ["plain step", "Bắt đầu", undefined, "2026_03_04 05:06:07 - Bắt đầu"],
    [
      "with an error",
      "Lỗi micro",
      new Error("NotReadable"),
      "2026_03_04 05:06:07 - Lỗi micro: NotReadable",
    ],
    ["with a text error", "Lỗi", "boom", "2026_03_04 05:06:07 - Lỗi: boom"],
  ])("%s", (_name, text, error, line) => {
    expect(traceLine(at, text, error)).toBe(line);
  });

  it("cuts a line at 4096 characters", () => {
    const line = traceLine(at, "x".repeat(5000));
    expect(line).toHaveLength(4096);
    expect(line.startsWith("2026_03_04 05:06:07 - xxx")).toBe(true);
  });

  // Proves every secret parameter is redacted wherever it stands, and other parameters stay.
  it.each<[string, string]>([
    [
      "wss://s/api/v1/ws/live/p?token=abc.def&name=x",
      "wss://s/api/v1/ws/live/p?token=[redacted]&name=x",
    ],
    ["https://a/b?x=1&access_token=eyJ", "https://a/b?x=1&access_token=[redacted]"],
    ["refresh_token=r1 then token=t2", "refresh_token=[redacted] then token=[redacted]"],
    ["?name=token&client_id=c", "?name=token&client_id=c"],
    ["my_token=keep", "my_token=keep"],
  ])("redacts %s", (text, redacted) => {
    expect(redactTokens(text)).toBe(redacted);
  });

  it("redacts a token in the step and in the error", () => {
    expect(
      traceLine(at, "Kết nối wss://h/p?token=secret", new Error("failed ?token=secret2")),
    ).toBe("2026_03_04 05:06:07 - Kết nối wss://h/p?token=[redacted]: failed ?token=[redacted]");
  });
});

type Sent = { recordingId: string; batch: CaptureTraceBatch };

function recordingTrace(recordingId: () => string | null, fail: () => boolean = () => false) {
  const sent: Sent[] = [];
  const pending: Array<() => void> = [];
  const trace = new CaptureTrace({
    recordingId,
    now: () => at,
    send: (id, batch) =>
      new Promise<void>((resolve, reject) => {
        pending.push(() => {
          if (fail()) reject(new Error("503"));
          else {
            sent.push({ recordingId: id, batch: structuredClone(batch) });
            resolve();
          }
        });
      }),
  });
  // Answers the PATCHes one at a time, as the backend would.
  const answerAll = async () => {
    while (pending.length > 0) {
      pending.shift()!();
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
  };
  return { trace, sent, pending, answerAll };
}

const stepsOf = (sent: Sent[]) => sent.map((s) => s.batch.steps.map((l) => l.slice(22)));

describe("trace batching", () => {
  // Proves one PATCH at a time, at most 20 steps each, in order.
  it("sends batches of at most 20 one after the other", async () => {
    const { trace, sent, pending, answerAll } = recordingTrace(() => "r1");
    for (let i = 0; i < 45; i += 1) trace.step(`s${i}`);
    expect(pending).toHaveLength(1);
    await answerAll();
    const batches = stepsOf(sent);
    expect(batches.map((b) => b.length)).toEqual([1, 20, 20, 4]);
    expect(batches.flat()).toEqual(Array.from({ length: 45 }, (_, i) => `s${i}`));
    expect(sent.every((s) => s.recordingId === "r1")).toBe(true);
  });

  // Proves steps logged while no recording is known are dropped, not sent later.
  it("drops steps logged before any recording is known", async () => {
    let id: string | null = null;
    const { trace, sent, answerAll } = recordingTrace(() => id);
    trace.step("early");
    id = "r2";
    trace.step("late");
    await answerAll();
    expect(stepsOf(sent)).toEqual([["late"]]);
  });

  // Proves a refused batch stays at the head and leaves with the next step.
  it("resends a failed batch when the next step is logged", async () => {
    let failing = true;
    const { trace, sent, answerAll } = recordingTrace(
      () => "r3",
      () => failing,
    );
    trace.step("a");
    await answerAll();
    expect(sent).toHaveLength(0);
    failing = false;
    trace.step("b");
    await answerAll();
    expect(stepsOf(sent)).toEqual([["a", "b"]]);
  });

  // Proves the stack goes with the first batch after it was set, only once, redacted and cut.
  it("sends the latest error stack once", async () => {
    const { trace, sent, answerAll } = recordingTrace(() => "r4");
    const error = new Error("x");
    error.stack = `Error: x\n at wss://h?token=s ${"y".repeat(20000)}`;
    trace.step("fail", error);
    await answerAll();
    trace.step("next");
    await answerAll();
    expect(sent[0]!.batch.error_stack).toHaveLength(16384);
    expect(sent[0]!.batch.error_stack!.startsWith("Error: x\n at wss://h?token=[redacted] y")).toBe(
      true,
    );
    expect(sent[1]!.batch).not.toHaveProperty("error_stack");
  });
});
