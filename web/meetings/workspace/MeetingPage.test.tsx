import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import type { ActiveMeetingContextValue, OpenWorkspaceOptions } from "../context/workspaceTypes";
import { MeetingPage } from "./MeetingPage";

// The address and the workspace are the page's only inputs; the workspace is a recorder here.
const page = vi.hoisted(() => ({ query: "id=r1", opens: true }));
const workspace = vi.hoisted(() => ({ value: null as unknown as ActiveMeetingContextValue }));
vi.mock("next/navigation", () => ({ useSearchParams: () => new URLSearchParams(page.query) }));
vi.mock("@/shell/session/AuthProvider", () => ({ useAuth: () => ({ user: { id: "u1" } }) }));
vi.mock("../context/activeMeetingContext", () => ({ useActiveMeeting: () => workspace.value }));

const opened: OpenWorkspaceOptions[] = [];

function setWorkspace(fields: Partial<ActiveMeetingContextValue> = {}) {
  workspace.value = {
    activeMeeting: null,
    workspaceVisible: false,
    workspaceObserve: false,
    isLeavingMeeting: false,
    openMeetingWorkspace: (options) => {
      opened.push(options);
      return page.opens;
    },
    closeMeetingWorkspace: vi.fn(),
    leaveAttendingMeeting: vi.fn(),
    minimizeMeetingWorkspace: vi.fn(),
    expandMeetingWorkspace: vi.fn(),
    endedMeetingId: null,
    ...fields,
  };
}

function tree() {
  return (
    <LanguageProvider>
      <MeetingPage />
    </LanguageProvider>
  );
}

beforeEach(() => {
  opened.length = 0;
  page.query = "id=r1";
  page.opens = true;
  setWorkspace();
});

describe("the meeting page", () => {
  // Proves the page opens the addressed meeting in the workspace, watched when asked.
  it.each<[string, string, OpenWorkspaceOptions[]]>([
    [
      "a meeting",
      "id=r1",
      [{ projectId: "", resumeRecording: { id: "r1", name: "" }, observe: false }],
    ],
    [
      "a watched meeting",
      "id=r1&observe=1",
      [{ projectId: "", resumeRecording: { id: "r1", name: "" }, observe: true }],
    ],
    ["no meeting", "", []],
  ])("opens %s", (_name, query, expected) => {
    page.query = query;
    const { container } = render(tree());
    expect(opened).toEqual(expected);
    expect(container).toBeEmptyDOMElement();
  });

  it("says when another meeting holds the workspace, and opens once it is free", () => {
    page.opens = false;
    const { rerender } = render(tree());
    expect(screen.getByRole("alert")).toHaveTextContent("Another meeting is open.");
    fireEvent.click(screen.getByRole("button", { name: "Open that meeting" }));
    expect(workspace.value.expandMeetingWorkspace).toHaveBeenCalledOnce();

    page.opens = true;
    setWorkspace({ activeMeeting: null });
    act(() => rerender(tree()));
    expect(opened.length).toBeGreaterThan(1);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("opens its meeting again once it has ended here", () => {
    const { rerender } = render(tree());
    setWorkspace({ endedMeetingId: "r1" });
    act(() => rerender(tree()));
    expect(opened).toHaveLength(2);
    expect(opened[1]?.resumeRecording?.id).toBe("r1");
  });
});
