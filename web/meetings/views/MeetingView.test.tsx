import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { MeetingDetail } from "@/api/meetingDetail";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import type { WorkspaceViewCallbacks } from "../context/workspaceTypes";
import { MeetingView } from "./MeetingView";
import { refusal } from "@/api/testing/refusal";

// The load is answered by the test; the loaded session is a stand-in that reports a state.
const load = vi.hoisted(() => vi.fn<(id: string) => Promise<MeetingDetail>>());
vi.mock("../review/meetingLoad", () => ({ loadMeetingDetail: load }));
vi.mock("@/shell/session/AuthProvider", () => ({ useAuth: () => ({ user: { id: "u1" } }) }));
const session = vi.hoisted(() => ({ operates: true, refusal: "blocked" }));
vi.mock("./MeetingSession", async () => {
  const { useEffect } = await import("react");
  return {
    MeetingSession: ({
      detail,
      onStateChange,
      onRefused,
    }: {
      detail: MeetingDetail;
      onStateChange(summary: unknown): void;
      onRefused(refusal: string): void;
    }) => {
      useEffect(() => {
        onStateChange({
          recordingId: detail.recording.id,
          state: "idle",
          isOperator: session.operates,
        });
      }, [detail, onStateChange]);
      return (
        <>
          <p>{`session of ${detail.recording.name}`}</p>
          <button onClick={() => onRefused(session.refusal)}>socket refuses</button>
        </>
      );
    },
  };
});

const detail = {
  recording: { id: "r1", project_id: "p1", name: "Planning", status: "done" },
  transcript: [],
  notes: [],
} as unknown as MeetingDetail;

let callbacks: WorkspaceViewCallbacks;

async function show(language = "en") {
  localStorage.setItem("tavrel_language", language);
  render(
    <LanguageProvider>
      <MeetingView recordingId="r1" initialAudioStream={null} callbacks={callbacks} />
    </LanguageProvider>,
  );
  await act(async () => {});
}

beforeEach(() => {
  session.operates = true;
  session.refusal = "blocked";
  load.mockReset();
  sessionStorage.clear();
  callbacks = {
    onStateChange: vi.fn(),
    onComplete: vi.fn(),
    onMinimize: vi.fn(),
    onLeave: vi.fn(),
    onRegisterLeave: vi.fn(() => () => {}),
  };
});

describe("the hosted meeting view", () => {
  // Proves the failure text and its retry in each language (Japanese reads the English).
  it.each<[string, string, string]>([
    ["en", "Could not load meeting.", "Retry"],
    ["ja", "Could not load meeting.", "Retry"],
    ["vi", "Không tải được cuộc họp.", "Thử lại"],
  ])("offers a retry after a failed load in %s", async (language, message, retry) => {
    load.mockRejectedValueOnce(new Error("offline")).mockResolvedValueOnce(detail);
    await show(language);
    expect(await screen.findByText(message)).toBeInTheDocument();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: retry })));
    expect(screen.getByText("session of Planning")).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(2);
  });

  it("tells a blocked participant, remembers it for the window and goes back", async () => {
    load.mockRejectedValue(refusal(403, { detail: { code: "participant_blocked" } }));
    await show();
    expect(screen.getByRole("alert")).toHaveTextContent(
      "You are not allowed to join this meeting. Please contact the host or project manager for details.",
    );
    expect(sessionStorage.getItem("tavrel.blockedRecording.r1")).toBe("1");
    fireEvent.click(screen.getByRole("button", { name: "Go back" }));
    expect(callbacks.onLeave).toHaveBeenCalledOnce();
  });

  // Proves both refusals show their screen whether the backend refused the load or the speech
  // server refused the viewer socket, and that only a block is remembered.
  it.each<[string, "rest" | "socket", string, string]>([
    [
      "a blocked load",
      "rest",
      "participant_blocked",
      "You are not allowed to join this meeting. Please contact the host or project manager for details.",
    ],
    [
      "a forbidden anonymous load",
      "rest",
      "observe_forbidden",
      "You may not view this meeting anonymously.",
    ],
    [
      "a blocked viewer socket",
      "socket",
      "blocked",
      "You are not allowed to join this meeting. Please contact the host or project manager for details.",
    ],
    [
      "a forbidden anonymous viewer socket",
      "socket",
      "observeForbidden",
      "You may not view this meeting anonymously.",
    ],
  ])("shows the refusal of %s", async (_name, source, code, text) => {
    if (source === "rest") load.mockRejectedValue(refusal(403, { detail: { code } }));
    else {
      load.mockResolvedValue(detail);
      session.refusal = code;
    }
    await show();
    if (source === "socket") {
      await act(async () =>
        fireEvent.click(screen.getByRole("button", { name: "socket refuses" })),
      );
    }
    expect(screen.getByRole("alert")).toHaveTextContent(text);
    expect(screen.queryByText("session of Planning")).toBeNull();
    const blocked = code === "participant_blocked" || code === "blocked";
    expect(sessionStorage.getItem("tavrel.blockedRecording.r1")).toBe(blocked ? "1" : null);
  });

  it("leaves a meeting that does not run", async () => {
    load.mockResolvedValue(detail);
    await show();
    fireEvent.click(screen.getByRole("button", { name: "Go back" }));
    expect(callbacks.onLeave).toHaveBeenCalledOnce();
    expect(callbacks.onMinimize).not.toHaveBeenCalled();
  });

  // Proves only an attendee's view offers the workspace a leave, which closes nothing of its own.
  it.each<[string, boolean, number]>([
    ["operator", true, 0],
    ["attendee", false, 1],
  ])("registers a leave for an %s: %i", async (_name, operates, registered) => {
    session.operates = operates;
    load.mockResolvedValue(detail);
    await show();
    const registrations = vi.mocked(callbacks.onRegisterLeave).mock.calls;
    expect(registrations).toHaveLength(registered);
    if (registered) await expect(registrations[0]?.[1]()).resolves.toBeUndefined();
  });
});
