import { beforeEach, describe, expect, it, vi } from "vitest";
import { fetchMeetingDocuments } from "./meetingDocuments";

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

describe("meeting documents", () => {
  const document = { id: "d1", name: "Roadmap.pdf" };
  it.each<[string, unknown, unknown[]]>([
    ["a plain list", [document], [document]],
    ["a list under items", { items: [document] }, [document]],
    ["no list", null, []],
  ])("reads %s", async (_name, reply, documents) => {
    sent.reply = reply;
    await expect(fetchMeetingDocuments("m 1")).resolves.toEqual(documents);
    expect(sent.calls).toEqual([["get", "/api/v1/recordings/m%201/documents"]]);
  });
});
