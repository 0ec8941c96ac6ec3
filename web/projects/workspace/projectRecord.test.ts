import { describe, expect, it } from "vitest";
import type { ProjectRecordWire } from "@/api/projects";
import { memberChanges, notificationKeys, readProjectRecord } from "./projectRecord";

const base: ProjectRecordWire = { id: "p1", name: "Apollo", owner_id: "u-own" };

describe("readProjectRecord", () => {
  // Proves a bare reply reads with the documented defaults: no role, no member right given,
  // every notification on, an empty meeting context, top level.
  it("fills the defaults of a bare reply", () => {
    const record = readProjectRecord(base);
    expect(record).toMatchObject({
      id: "p1",
      name: "Apollo",
      description: "",
      role: "",
      canManageMembers: null,
      parentId: null,
      parentAccessible: false,
      members: [],
      partners: [],
      meetingContext: { topic: null, domain: null, note: null },
    });
    expect(Object.values(record.notifications)).toEqual(notificationKeys.map(() => true));
  });

  // Proves the fields the workspace relies on are read as sent, and odd values are tamed.
  it.each<
    [
      string,
      Partial<ProjectRecordWire>,
      (r: ReturnType<typeof readProjectRecord>) => unknown,
      unknown,
    ]
  >([
    ["the caller's role", { current_user_role: "admin" }, (r) => r.role, "admin"],
    ["an unknown caller role", { current_user_role: "superuser" }, (r) => r.role, ""],
    [
      "the member right",
      { current_user_can_manage_members: false },
      (r) => r.canManageMembers,
      false,
    ],
    [
      "a member right that is not a boolean",
      { current_user_can_manage_members: "yes" as never },
      (r) => r.canManageMembers,
      null,
    ],
    [
      "a parent",
      { parent_project_id: "p0", parent_project_accessible: true },
      (r) => [r.parentId, r.parentAccessible],
      ["p0", true],
    ],
    [
      "a switched-off notification, unknown keys ignored",
      {
        notify_config: [
          { key: "meeting", value: false },
          { key: "bogus", value: false },
        ],
      },
      (r) =>
        Object.entries(r.notifications)
          .filter(([, on]) => !on)
          .map(([key]) => key),
      ["meeting"],
    ],
    [
      "a meeting context with a blank note",
      { meeting_context: { topic: "Webinar", domain: null, note: "  " } },
      (r) => r.meetingContext,
      { topic: "Webinar", domain: null, note: null },
    ],
    [
      "members, the owner fixed as owner and unknown roles as member",
      {
        members: [
          { user_id: "u-own", role: "member", skill_tags: ["PM"], name: "Own" },
          { user_id: "u-a", role: "admin", email: "a@x" },
          { user_id: "u-b", role: "guest", skill_tags: ["UX", 3 as never] },
        ],
      },
      (r) => r.members.map((m) => [m.userId, m.role, m.skills]),
      [
        ["u-own", "owner", ["PM"]],
        ["u-a", "admin", []],
        ["u-b", "member", ["UX"]],
      ],
    ],
  ])("reads %s", (_name, fields, pick, expected) => {
    expect(pick(readProjectRecord({ ...base, ...fields }))).toEqual(expected);
  });
});

describe("memberChanges", () => {
  // Proves the whole list is sent with ids, roles and skills, owner first as the server needs.
  it("sends every member with the owner first", () => {
    const record = readProjectRecord({
      ...base,
      members: [
        { user_id: "u-a", role: "admin", skill_tags: ["QA"] },
        { user_id: "u-own", role: "owner" },
      ],
    });
    expect(memberChanges(record.members)).toEqual([
      { user_id: "u-own", role: "owner", skill_tags: [] },
      { user_id: "u-a", role: "admin", skill_tags: ["QA"] },
    ]);
  });
});
