import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RunningMeeting } from "@/api/activeMeeting";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { useActiveMeeting } from "../context/activeMeetingContext";
import type {
  ActiveMeeting,
  ActiveMeetingContextValue,
  WorkspaceViewCallbacks,
} from "../context/workspaceTypes";
import { ActiveMeetingProvider, workspaceOpenClass } from "./ActiveMeetingProvider";

// The router, the session and the backend are reduced to what the workspace reads from them. The
// meeting view is a small stand-in with state of its own, so that a remount would show.
const page = vi.hoisted(() => ({
  path: "/recordings/detail",
  query: "id=r1",
  push: vi.fn<(href: string) => void>(),
  replace: vi.fn<(href: string) => void>(),
  running: null as RunningMeeting | null,
}));
const view = vi.hoisted(() => ({ callbacks: null as WorkspaceViewCallbacks | null, mounts: 0 }));
vi.mock("next/navigation", () => ({
  usePathname: () => page.path,
  useSearchParams: () => new URLSearchParams(page.query),
  useRouter: () => ({ push: page.push, replace: page.replace }),
}));
vi.mock("@/shell/session/AuthProvider", () => ({
  useAuthContext: () => ({ status: "signed-in" }),
}));
vi.mock("@/api/activeMeeting", () => ({
  fetchCurrentMeeting: () => Promise.resolve(page.running),
}));
vi.mock("./LazyWorkspaceNotices", async () => ({
  LazyMeetingCard: (await import("./MeetingCard")).MeetingCard,
  LazyMeetingEndedOverlay: (await import("./MeetingEndedOverlay")).MeetingEndedOverlay,
  LazyReconnectNotice: (await import("./ReconnectNotice")).ReconnectNotice,
}));
vi.mock("../views/LazyMeetingView", async () => {
  const { useEffect, useState } = await import("react");
  return {
    LazyMeetingView: ({
      recordingId,
      callbacks,
    }: {
      recordingId: string;
      callbacks: WorkspaceViewCallbacks;
    }) => {
      const [count, setCount] = useState(0);
      view.callbacks = callbacks;
      useEffect(() => {
        view.mounts += 1;
      }, []);
      return (
        <button type="button" onClick={() => setCount(count + 1)}>
          {`${recordingId} heard ${count}`}
        </button>
      );
    },
  };
});

let workspace: ActiveMeetingContextValue;
function Consumer() {
  workspace = useActiveMeeting();
  return null;
}

function recording(fields: Partial<ActiveMeeting> = {}): ActiveMeeting {
  return {
    projectId: "p1",
    recordingId: "r1",
    recordingName: "Planning",
    state: "recording",
    scheduled: false,
    elapsedSeconds: 30,
    latestText: "we need to   finish the report",
    latestTranslationText: "",
    latestSpeaker: "Lan",
    ...fields,
  };
}

function tree() {
  return (
    <LanguageProvider>
      <ActiveMeetingProvider>
        <Consumer />
      </ActiveMeetingProvider>
    </LanguageProvider>
  );
}

/** Moves the page to `address` as the router would, and lets the workspace see it. */
function navigate(rerender: (ui: React.ReactElement) => void, address: string) {
  const url = new URL(address, "http://app.test");
  window.history.replaceState(null, "", address);
  page.path = url.pathname;
  page.query = url.searchParams.toString();
  act(() => rerender(tree()));
}

async function openMeeting(fields: Partial<ActiveMeeting> = {}) {
  const screenTree = render(tree());
  act(() => {
    workspace.openMeetingWorkspace({
      projectId: "p1",
      resumeRecording: { id: "r1", name: "Planning" },
    });
  });
  await act(() => vi.advanceTimersByTimeAsync(0));
  act(() => view.callbacks?.onStateChange(recording(fields)));
  return screenTree;
}

const layer = () => document.querySelector("[data-meeting-layer]");

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  window.history.replaceState(null, "", "/recordings/detail?id=r1");
  page.path = "/recordings/detail";
  page.query = "id=r1";
  page.push.mockReset();
  page.replace.mockReset();
  page.running = null;
  view.callbacks = null;
  view.mounts = 0;
  Object.defineProperty(window, "innerWidth", { value: 1280, configurable: true });
});
afterEach(() => vi.useRealTimers());

describe("the meeting workspace", () => {
  it("hides into the card on leaving the page and brings back the same mounted view", async () => {
    const { rerender } = await openMeeting();
    fireEvent.click(screen.getByRole("button", { name: "r1 heard 0" }));
    expect(layer()).toBeVisible();
    expect(document.body).toHaveClass(workspaceOpenClass);

    navigate(rerender, "/dashboard");
    expect(layer()).not.toBeVisible();
    expect(document.body).not.toHaveClass(workspaceOpenClass);
    expect(workspace.activeMeeting?.state).toBe("recording");
    const card = screen.getByRole("button", { name: "Mở lại cuộc họp" });
    expect(card).toHaveTextContent("Recording");
    expect(card).toHaveTextContent("Lan: we need to finish the report");
    expect(card.parentElement).toHaveStyle({ left: "calc(50% - 150px)" });

    fireEvent.click(card);
    expect(layer()).toBeVisible();
    expect(screen.getByRole("button", { name: "r1 heard 1" })).toBeInTheDocument();
    expect(view.mounts).toBe(1);
    expect(screen.queryByRole("button", { name: "Mở lại cuộc họp" })).toBeNull();
  });

  it("refuses a second meeting and shows the same one again", async () => {
    await openMeeting();
    act(() => workspace.minimizeMeetingWorkspace());
    expect(page.replace).toHaveBeenCalledWith("/projects/detail?id=p1&tab=meetings");
    let opened: boolean[] = [];
    act(() => {
      opened = [
        workspace.openMeetingWorkspace({
          projectId: "p1",
          resumeRecording: { id: "r2", name: "" },
        }),
        workspace.openMeetingWorkspace({ projectId: "", resumeRecording: { id: "r1", name: "" } }),
      ];
    });
    expect(opened).toEqual([false, true]);
    expect(workspace.workspaceVisible).toBe(true);
    expect(workspace.activeMeeting).toEqual(recording());
    expect(view.mounts).toBe(1);
  });

  it("closes a scheduled meeting instead of hiding it", async () => {
    await openMeeting({ scheduled: true, state: "idle" });
    act(() => workspace.minimizeMeetingWorkspace());
    expect(workspace.activeMeeting).toBeNull();
    expect(layer()).toBeNull();
    expect(screen.queryByRole("button", { name: "Mở lại cuộc họp" })).toBeNull();
  });

  it("shows the card's waiting text and dismisses it", async () => {
    const { rerender } = await openMeeting({ latestText: " ", latestSpeaker: "" });
    navigate(rerender, "/history");
    const card = screen.getByRole("button", { name: "Mở lại cuộc họp" });
    expect(card).toHaveTextContent("Đang chờ transcript mới...");
    fireEvent.click(screen.getByRole("button", { name: "Đóng thông báo cuộc họp" }));
    expect(screen.queryByRole("button", { name: "Mở lại cuộc họp" })).toBeNull();
  });

  it("opens the finished meeting's page and shows the overlay until it loads or 10 s pass", async () => {
    const onComplete = vi.fn();
    render(tree());
    act(() => {
      workspace.openMeetingWorkspace({
        projectId: "p1",
        resumeRecording: { id: "r1", name: "Planning" },
        onComplete,
      });
    });
    await act(() => vi.advanceTimersByTimeAsync(0));
    act(() => view.callbacks?.onComplete("r1"));
    act(() => view.callbacks?.onComplete("r1"));
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(page.push).toHaveBeenCalledWith("/recordings/detail?id=r1");
    expect(workspace.activeMeeting).toBeNull();
    expect(workspace.endedMeetingId).toBe("r1");
    expect(screen.getByRole("status")).toHaveTextContent(
      "Meeting ended. Opening meeting details...",
    );
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(screen.queryByRole("status")).toBeNull();
  });

  // Proves the overlay's other two ways out: its button, and any other page.
  it.each<[string, (rerender: (ui: React.ReactElement) => void) => void, string[]]>([
    [
      "its button leads back to the meetings",
      () => fireEvent.click(screen.getByRole("button", { name: "Back to meetings" })),
      ["/recordings/detail?id=r1", "/projects/detail?id=p1&tab=meetings"],
    ],
    [
      "another page replaces it",
      (rerender) => navigate(rerender, "/history"),
      ["/recordings/detail?id=r1"],
    ],
  ])("the ended overlay goes when %s", async (_name, leave, pushed) => {
    const { rerender } = await openMeeting();
    act(() => view.callbacks?.onComplete("r1"));
    expect(screen.getByRole("status")).toBeInTheDocument();
    leave(rerender);
    expect(screen.queryByRole("status")).toBeNull();
    expect(page.push.mock.calls.map(([href]) => href)).toEqual(pushed);
  });

  it("takes no state report after completion", async () => {
    await openMeeting();
    act(() => view.callbacks?.onComplete(""));
    act(() => view.callbacks?.onStateChange(recording()));
    expect(workspace.activeMeeting).toBeNull();
  });

  it("leaves a meeting the user attends through the view's handler", async () => {
    const { rerender } = await openMeeting({ isOperator: false });
    let finish = () => {};
    const leave = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    act(() => void view.callbacks?.onRegisterLeave("r1", leave));
    navigate(rerender, "/history");
    fireEvent.click(screen.getByRole("button", { name: "Leave" }));
    expect(screen.getByRole("button", { name: "Leaving..." })).toBeDisabled();
    let second: Promise<boolean> = Promise.resolve(false);
    act(() => void (second = workspace.leaveAttendingMeeting("r1")));
    await act(async () => finish());
    expect(await second).toBe(true);
    expect(leave).toHaveBeenCalledTimes(1);
    expect(workspace.activeMeeting).toBeNull();
  });

  it("keeps the workspace and says so when a leave fails", async () => {
    const { rerender } = await openMeeting({ isOperator: false });
    act(() => void view.callbacks?.onRegisterLeave("r1", () => Promise.reject(new Error("x"))));
    navigate(rerender, "/history");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Leave" })));
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Could not leave the meeting. Please try again.",
    );
    expect(workspace.activeMeeting?.recordingId).toBe("r1");
  });

  it("offers a meeting still running elsewhere while no workspace is open", async () => {
    page.running = { id: "r7", name: "Standup", status: "uploading" };
    render(tree());
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByText("Your meeting is waiting to reconnect")).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Continue" })).toHaveAttribute(
      "href",
      "/recordings/detail?id=r7",
    );
    fireEvent.click(screen.getByRole("button", { name: "Dismiss meeting notice" }));
    expect(screen.queryByText("Standup")).toBeNull();
  });
});

it("fails outside the provider", () => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  expect(() => renderHook(() => useActiveMeeting())).toThrow(
    "useActiveMeeting must be used inside <ActiveMeetingProvider>",
  );
});
