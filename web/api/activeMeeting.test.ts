import { beforeEach, describe, expect, it, vi } from "vitest";
import { fetchCurrentMeeting } from "./activeMeeting";

// The HTTP client is replaced by a recorder that answers with the reply under test.
const sent = vi.hoisted(() => ({ calls: [] as unknown[][], reply: undefined as unknown }));
vi.mock("./rest", () => ({
  rest: {
    get: (...args: unknown[]) => {
      sent.calls.push(["get", ...args]);
      return Promise.resolve({ data: sent.reply });
    },
  },
}));

beforeEach(() => {
  sent.calls = [];
});

describe("the running meeting", () => {
  // Proves the call, and that an empty body, null or a shapeless reply all mean "none".
  it.each<[string, unknown, string | null]>([
    ["a meeting", { id: "r1", name: "Planning", status: "uploading" }, "r1"],
    ["an empty body", "", null],
    ["null", null, null],
    ["no reply data", undefined, null],
    ["a record without an id", { status: "uploading" }, null],
    ["a list", [{ id: "r1" }], null],
  ])("%s", async (_name, reply, id) => {
    sent.reply = reply;
    const meeting = await fetchCurrentMeeting();
    expect(sent.calls).toEqual([["get", "/api/v1/recordings/active/current"]]);
    expect(meeting?.id ?? null).toBe(id);
  });
});
