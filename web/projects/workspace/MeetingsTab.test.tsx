import { act, fireEvent, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { MeetingPage, MeetingRow, MeetingStatusRow } from "@/api/recordings";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { forgetMeetingFiltersForTesting } from "./meetingFilters";
import { MeetingsTab } from "./MeetingsTab";
import type { MeetingChangeProps, NewMeetingProps } from "./meetingSlots";
import { workspaceTexts } from "./texts";
import { STATUS_REFRESH_MS } from "./useProjectMeetings";

// The meeting calls are recorded and answered from a small list.
const api = vi.hoisted(() => ({
  list: vi.fn<(projectId: string, page: number, size: number) => Promise<MeetingPage>>(),
  statuses: vi.fn<() => Promise<MeetingStatusRow[]>>(),
  meeting: vi.fn<(id: string) => Promise<MeetingRow>>(),
}));
vi.mock("@/api/recordings", () => ({
  fetchProjectMeetings: api.list,
  fetchProjectMeetingStatuses: api.statuses,
  fetchMeeting: api.meeting,
}));

const meetings: MeetingRow[] = [
  { id: "m1", name: "Kick-off", status: "done", created_by: "u-ann" },
  { id: "m2", name: "Weekly sync", status: "transcribing", created_by: "u-me" },
];

const context = { topic: "Webinar", domain: null, note: null };

// The meetings feature's change dialog, as the route passes it: it reports what it was given.
const changes: MeetingChangeProps[] = [];
const renderChange = (props: MeetingChangeProps) => {
  changes.push(props);
  return <div role="dialog" aria-label={props.change} />;
};

function mount(
  canEdit: boolean,
  renderNewMeeting?: (props: NewMeetingProps) => ReactNode,
  renderMeetingChange: ((props: MeetingChangeProps) => ReactNode) | null = renderChange,
) {
  changes.length = 0;
  render(
    <LanguageProvider>
      <MeetingsTab
        projectId="p1"
        projectName="Apollo"
        meetingContext={context}
        renderNewMeeting={renderNewMeeting}
        renderMeetingChange={renderMeetingChange ?? undefined}
        members={[]}
        viewerId="u-me"
        canEdit={canEdit}
        texts={workspaceTexts.en}
      />
    </LanguageProvider>,
  );
  return act(() => vi.advanceTimersByTimeAsync(0));
}

const rowNamed = (name: string) =>
  screen.getAllByTestId("meeting-row").find((row) => row.textContent!.includes(name))!;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
  forgetMeetingFiltersForTesting();
  api.list.mockReset().mockResolvedValue({ items: meetings, total: meetings.length });
  api.statuses.mockReset().mockResolvedValue([]);
  api.meeting.mockReset();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("meetings tab", () => {
  // Proves each row shows its status and the status filter narrows the list.
  it("shows statuses and filters by status", async () => {
    await mount(true);
    expect(rowNamed("Kick-off").textContent).toContain("Completed");
    expect(rowNamed("Weekly sync").textContent).toContain("Processing");
    fireEvent.click(screen.getByRole("button", { name: "Filters" }));
    fireEvent.change(screen.getByLabelText("Status"), { target: { value: "done" } });
    expect(
      screen.getAllByTestId("meeting-row").map((row) => row.querySelector("a")!.textContent),
    ).toEqual(["Kick-off"]);
  });

  // Proves statuses are refreshed while a meeting is unfinished, and a meeting the list does
  // not know yet is fetched by itself and shown.
  it("refreshes statuses and fetches new meetings", async () => {
    await mount(true);
    api.statuses.mockResolvedValue([
      { id: "m1", status: "done" },
      { id: "m2", status: "done" },
      { id: "m3", status: "pending" },
    ]);
    api.meeting.mockResolvedValue({ id: "m3", name: "Retro", status: "pending" });
    await act(() => vi.advanceTimersByTimeAsync(STATUS_REFRESH_MS));
    expect(api.meeting).toHaveBeenCalledWith("m3");
    expect(rowNamed("Weekly sync").textContent).toContain("Completed");
    expect(rowNamed("Retro").textContent).toContain("Waiting");
  });

  // Proves the change actions are offered to those who may change a meeting (everyone with the
  // edit right, and the creator of their own meeting) when the page has the change dialog.
  it.each<[boolean, string, boolean, boolean]>([
    [true, "Kick-off", true, true],
    [false, "Kick-off", true, false],
    [false, "Weekly sync", true, true],
    [true, "Kick-off", false, false],
  ])("edit right %s, %s, dialog %s: delete offered %s", async (canEdit, name, dialog, offered) => {
    await mount(canEdit, undefined, dialog ? renderChange : null);
    fireEvent.click(within(rowNamed(name)).getByRole("button", { name: `Actions for ${name}` }));
    const menu = screen.getByRole("menu");
    expect(within(menu).queryByRole("menuitem", { name: "Delete" }) !== null).toBe(offered);
    expect(
      within(menu).getByRole("menuitem", { name: "View anonymously" }).getAttribute("href"),
    ).toBe(`/recordings/detail?id=${name === "Kick-off" ? "m1" : "m2"}&observe=1`);
  });

  // Proves each change opens the dialog for that meeting, and what it reports reaches the list.
  it.each<[string, string, (props: MeetingChangeProps) => void, string[]]>([
    ["Delete", "delete", (props) => props.onDeleted(), ["Weekly sync"]],
    ["Move to project", "move", (props) => props.onMoved(), ["Weekly sync"]],
    ["Rename", "rename", (props) => props.onRenamed("Retro"), ["Retro", "Weekly sync"]],
  ])("%s opens the change dialog and applies its outcome", async (item, change, report, rows) => {
    await mount(true);
    fireEvent.click(screen.getByRole("button", { name: "Actions for Kick-off" }));
    fireEvent.click(screen.getByRole("menuitem", { name: item }));
    expect(screen.getByRole("dialog", { name: change })).toBeInTheDocument();
    const props = changes.at(-1)!;
    expect(props.meeting).toEqual({
      id: "m1",
      name: "Kick-off",
      projectId: "p1",
      hasSummary: false,
    });
    act(() => report(props));
    expect(
      screen.getAllByTestId("meeting-row").map((row) => row.querySelector("a")!.textContent),
    ).toEqual(rows);
    act(() => changes.at(-1)!.onClose());
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  // Proves "New Meeting" shows only with the edit right and a creation form to show, and that the
  // form gets the project and closes again.
  it.each<[boolean, boolean, boolean]>([
    [true, true, true],
    [false, true, false],
    [true, false, false],
  ])("edit right %s, form given %s: New Meeting offered %s", async (canEdit, given, offered) => {
    const shown: NewMeetingProps[] = [];
    await mount(
      canEdit,
      given
        ? (props) => {
            shown.push(props);
            return (
              <button type="button" onClick={props.onClose}>
                Form of {props.projectName}
              </button>
            );
          }
        : undefined,
    );
    const button = screen.queryByRole("button", { name: "New Meeting" });
    expect(button !== null).toBe(offered);
    if (!offered) return;
    fireEvent.click(button!);
    expect(shown.at(-1)).toMatchObject({
      projectId: "p1",
      projectName: "Apollo",
      meetingContext: context,
    });
    fireEvent.click(screen.getByRole("button", { name: "Form of Apollo" }));
    expect(screen.queryByRole("button", { name: "Form of Apollo" })).toBeNull();
  });
});
