import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  deleteMeeting,
  fetchMoveTargets,
  fetchProjectMeetings,
  fetchProjectMeetingStatuses,
  moveMeeting,
  renameMeeting,
} from "./recordings";
import { resetSent, sent } from "./testing/restRecorder";

vi.mock("./rest", async () => (await import("./testing/restRecorder")).recordingRest());

beforeEach(resetSent);

describe("meeting calls", () => {
  // Proves each call's method, path (ids percent-encoded), body and options.
  it.each<[string, () => Promise<unknown>, unknown[]]>([
    [
      "list page",
      () => fetchProjectMeetings("p/1", 2, 100),
      ["get", "/api/v1/recordings/project/p%2F1/list", { params: { page: 2, page_size: 100 } }],
    ],
    [
      "statuses",
      () => fetchProjectMeetingStatuses("p1"),
      ["get", "/api/v1/recordings/project/p1/status"],
    ],
    [
      "rename",
      () => renameMeeting("r 1", "Retro"),
      ["patch", "/api/v1/recordings/r%201/name", { name: "Retro" }],
    ],
    ["delete", () => deleteMeeting("r1"), ["delete", "/api/v1/recordings/r1"]],
    [
      "move targets",
      () => fetchMoveTargets("r1"),
      ["get", "/api/v1/recordings/r1/project-options"],
    ],
    [
      "move without a time-out",
      () => moveMeeting("r1", "p2", "p1"),
      [
        "post",
        "/api/v1/recordings/r1/move-project",
        { target_project_id: "p2", source_project_id: "p1" },
        { timeout: 0 },
      ],
    ],
  ])("%s", async (_name, call, expected) => {
    await call();
    expect(sent.calls).toEqual([expected]);
  });

  // Proves the list reads a paged reply, a bare list, and an empty reply.
  it.each<[string, unknown, { ids: string[]; total: number }]>([
    ["paged", { items: [{ id: "a" }], total: 7 }, { ids: ["a"], total: 7 }],
    ["bare list", [{ id: "a" }, { id: "b" }], { ids: ["a", "b"], total: 2 }],
    ["empty", null, { ids: [], total: 0 }],
  ])("list reply %s", async (_name, reply, expected) => {
    sent.reply = reply;
    const page = await fetchProjectMeetings("p1", 1, 20);
    expect({ ids: page.items.map((m) => m.id), total: page.total }).toEqual(expected);
  });

  // Proves move targets are read from "projects" or a bare list.
  it.each<[unknown, string[]]>([
    [{ projects: [{ id: "p2", name: "B" }] }, ["p2"]],
    [[{ id: "p3", name: "C" }], ["p3"]],
    [{}, []],
  ])("move targets from %j", async (reply, ids) => {
    sent.reply = reply;
    expect((await fetchMoveTargets("r1")).map((t) => t.id)).toEqual(ids);
  });
});
