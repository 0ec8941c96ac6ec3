import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ProjectPatch, ProjectRecordWire } from "@/api/projects";
import type { MeetingPage } from "@/api/recordings";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import type { ShellConfig } from "@/shell/page/shellConfig";
import { forgetMeetingFiltersForTesting } from "./meetingFilters";
import { forgetStoredProjectsForTesting } from "./projectStore";
import { WorkspaceView } from "./WorkspaceView";

// The backend calls are recorded; the session, the shell header and the router belong to other
// parts of the client and are reduced to what the page reads from them.
const api = vi.hoisted(() => ({
  project: vi.fn<(id: string) => Promise<ProjectRecordWire>>(),
  patch: vi.fn<(id: string, patch: ProjectPatch) => Promise<ProjectRecordWire>>(),
  meetings: vi.fn<() => Promise<MeetingPage>>(),
}));
const page = vi.hoisted(() => ({
  query: "",
  replace: vi.fn<(href: string) => void>(),
  shell: null as Partial<ShellConfig> | null,
}));
vi.mock("@/api/projects", () => ({
  fetchProject: api.project,
  patchProject: api.patch,
  fetchParentOptions: () => Promise.resolve({ projects: [], subproject_count: 0 }),
}));
vi.mock("@/api/recordings", () => ({
  fetchProjectMeetings: api.meetings,
  fetchProjectMeetingStatuses: () => Promise.resolve([]),
}));
vi.mock("@/api/users", () => ({ searchUsers: () => Promise.resolve([]) }));
vi.mock("@/api/projectDocuments", () => ({ fetchProjectDocuments: () => Promise.resolve([]) }));
vi.mock("@/shell/session/AuthProvider", () => ({
  useAuth: () => ({ user: { id: "u-me", email: "me@example.com", name: "Me" } }),
}));
vi.mock("@/shell/page/AppShellProvider", () => ({
  useShellConfig: (config: Partial<ShellConfig>) => {
    page.shell = config;
  },
}));
vi.mock("next/navigation", () => ({
  useSearchParams: () => new URLSearchParams(page.query),
  useRouter: () => ({ replace: page.replace, push: vi.fn() }),
}));

const owner = { user_id: "u-own", role: "owner", name: "Olga", skill_tags: [] };
const me = { user_id: "u-me", role: "member", name: "Me", skill_tags: [] as string[] };

function project(role: string, fields: Partial<ProjectRecordWire> = {}): ProjectRecordWire {
  return {
    id: "p1",
    name: "Apollo",
    owner_id: role === "owner" ? "u-me" : "u-own",
    current_user_role: role,
    members: role === "owner" ? [{ ...me, role: "owner" }] : [owner, { ...me, role }],
    ...fields,
  };
}

async function open(query: string, record: ProjectRecordWire) {
  page.query = query;
  api.project.mockResolvedValue(record);
  render(
    <LanguageProvider>
      <WorkspaceView />
    </LanguageProvider>,
  );
  await act(() => vi.advanceTimersByTimeAsync(0));
}

const tabLinks = () =>
  within(screen.getByRole("navigation", { name: "Project sections" })).getAllByRole("link");

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
  forgetStoredProjectsForTesting();
  forgetMeetingFiltersForTesting();
  page.replace.mockReset();
  page.shell = null;
  api.project.mockReset();
  api.patch.mockReset();
  api.meetings.mockReset().mockResolvedValue({ items: [], total: 0 });
});

afterEach(() => {
  vi.useRealTimers();
});

describe("tab bar", () => {
  // Proves every role sees only the tabs this client offers, in order, linked by id and tab,
  // with the address's tab marked, and that the shell's navigation lists the same tabs.
  it.each<[string, string, string]>([
    ["owner", "id=p1&tab=members", "Members"],
    ["admin", "id=p1&tab=settings", "Settings"],
    ["member", "id=p1&tab=meetings", "Meetings"],
    ["member", "id=p1&tab=documents", "Documents"],
    ["member", "id=p1&tab=contributions", "Meetings"],
  ])("%s at %s", async (role, query, active) => {
    await open(query, project(role));
    expect(tabLinks().map((link) => [link.textContent, link.getAttribute("href")])).toEqual([
      ["Meetings", "/projects/detail?id=p1&tab=meetings"],
      ["Documents", "/projects/detail?id=p1&tab=documents"],
      ["Members", "/projects/detail?id=p1&tab=members"],
      ["Settings", "/projects/detail?id=p1&tab=settings"],
    ]);
    const current = tabLinks().filter((link) => link.getAttribute("aria-current") === "page");
    expect(current.map((link) => link.textContent)).toEqual([active]);
    expect(page.shell?.navItems?.map((item) => item.label)).toEqual([
      "Meetings",
      "Documents",
      "Members",
      "Settings",
    ]);
  });

  // Proves a missing tab, and "subprojects" in a sub-project, are rewritten without a new
  // history entry, while an unknown tab is left in the address.
  it.each<[string, string | null, ProjectRecordWire]>([
    ["id=p1", "/projects/detail?id=p1&tab=meetings", project("owner")],
    [
      "id=p1&tab=subprojects",
      "/projects/detail?id=p1&tab=meetings",
      project("owner", { parent_project_id: "p0" }),
    ],
    ["id=p1&tab=banana", null, project("owner")],
  ])("%s is rewritten to %s", async (query, rewritten, record) => {
    await open(query, record);
    if (rewritten === null) expect(page.replace).not.toHaveBeenCalled();
    else expect(page.replace).toHaveBeenCalledWith(rewritten);
  });

  // Proves the header: "Projects" and the dashboard for a top-level project, "Subprojects" and
  // the parent's sub-project tab for a sub-project whose parent the user can open.
  it.each<[Partial<ProjectRecordWire>, string, string]>([
    [{}, "Projects", "/dashboard"],
    [
      { parent_project_id: "p0", parent_project_accessible: true },
      "Subprojects",
      "/projects/detail?id=p0&tab=subprojects",
    ],
    [{ parent_project_id: "p0", parent_project_accessible: false }, "Subprojects", "/dashboard"],
  ])("header for %j", async (fields, title, back) => {
    await open("id=p1&tab=meetings", project("member", fields));
    expect([page.shell?.title, page.shell?.backHref]).toEqual([title, back]);
  });
});

describe("settings rights", () => {
  // Proves a member sees the values read-only and cannot save, and that moving and deleting
  // are offered only to those allowed.
  it.each<[string, boolean, boolean, boolean]>([
    ["owner", true, true, true],
    ["admin", true, false, false],
    ["member", false, false, false],
  ])("%s", async (role, canSave, canMove, canDelete) => {
    await open("id=p1&tab=settings", project(role));
    const overview = screen.getByRole("region", { name: "Overview" });
    expect(within(overview).getByLabelText("Name")).toHaveProperty("value", "Apollo");
    expect(
      screen.queryAllByText("You can view this section, but only owner/admin can save changes.")
        .length > 0,
    ).toBe(!canSave);
    expect(screen.getByRole("button", { name: "Save settings" })).toHaveProperty(
      "disabled",
      !canSave,
    );
    expect(screen.queryByRole("button", { name: "Move project" }) !== null).toBe(canMove);
    expect(screen.queryByRole("button", { name: "Delete project" }) !== null).toBe(canDelete);
  });
});

describe("members tab", () => {
  // Proves a skill shows at once, the whole list is sent, and a refused change is rolled back
  // with the skills failure text.
  it("rolls a refused skill back", async () => {
    await open(
      "id=p1&tab=members",
      project("owner", {
        members: [
          { ...me, role: "owner" },
          { user_id: "u-ann", role: "member", name: "Ann", skill_tags: [] },
        ],
      }),
    );
    let refuse!: (error: Error) => void;
    api.patch.mockReturnValue(new Promise((_, reject) => (refuse = reject)));
    const skill = screen.getByLabelText("Add a skill for Ann");
    fireEvent.change(skill, { target: { value: " UX " } });
    fireEvent.keyDown(skill, { key: "Enter" });
    expect(screen.getByText("UX")).toBeTruthy();
    expect(api.patch).toHaveBeenCalledWith("p1", {
      members: [
        { user_id: "u-me", role: "owner", skill_tags: [] },
        { user_id: "u-ann", role: "member", skill_tags: ["UX"] },
      ],
    });
    await act(async () => refuse(new Error("403")));
    expect(screen.queryByText("UX")).toBeNull();
    expect(screen.getByRole("alert").textContent).toBe("Could not update member skills.");
  });

  // Proves a caller without the member right sees roles and skills but no controls.
  it("shows no controls to a member", async () => {
    await open("id=p1&tab=members", project("member"));
    expect(screen.getAllByTestId("member-row").map((row) => row.textContent)).toEqual([
      expect.stringContaining("Owner"),
      expect.stringContaining("View only"),
    ]);
    expect(screen.queryByPlaceholderText("Search users by name or email")).toBeNull();
    expect(screen.queryByRole("button", { name: /Remove/ })).toBeNull();
  });
});
