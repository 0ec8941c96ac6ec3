import { clampEndpointTuning } from "../setup/endpointTuning";
import { audioSettingsOf, liveSettingsOf } from "./sessionSettings";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Meeting } from "@/api/meetingDetail";
import { installFakeBackend, type RecordedRequest } from "@/api/testing/fakeBackend";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { endConfirmationTimeoutMs } from "./endFlow";
import { useMeetingDone } from "./useMeetingDone";
import { useMeetingLifecycle } from "./useMeetingLifecycle";

const live: Meeting = {
  id: "m1",
  project_id: "p1",
  name: "Weekly",
  status: "uploading",
  created_by: "u1",
  live_operator_id: "u1",
};
const ended: Meeting = { ...live, status: "done" };

let requests: RecordedRequest[] = [];

beforeEach(() => {
  vi.useFakeTimers();
  requests = installFakeBackend((request) =>
    request.path.endsWith("/force-end") ? { status: 200, data: ended } : { status: 404 },
  );
});

afterEach(() => {
  vi.useRealTimers();
});

function wrapper({ children }: { children: ReactNode }) {
  return <LanguageProvider>{children}</LanguageProvider>;
}

/** The page's lifecycle over a session whose state the test sets; a stop makes it finalize. */
function renderLifecycle() {
  const session = { state: "recording" };
  const changeMeeting = vi.fn();
  const complete = vi.fn();
  const stopSession = vi.fn(() => {
    session.state = "finalizing";
  });
  const view = renderHook(
    () => {
      const done = useMeetingDone(changeMeeting);
      const lifecycle = useMeetingLifecycle({
        meeting: live,
        userId: "u1",
        recorder: { state: session.state as "recording", elapsedSeconds: 42 },
        setup: {
          autoStart: false,
          audioSourceMode: "input_only",
          speechLanguages: ["en"],
          enableTranslation: false,
          translationMode: "one_way",
          ttsEnabled: false,
        },
        saveAudioSettings: async () => undefined,
        audioSettings: audioSettingsOf(
          {
            autoStart: false,
            audioSourceMode: "input_only",
            speechLanguages: ["en"],
            enableTranslation: false,
            translationMode: "one_way",
            ttsEnabled: false,
          },
          liveSettingsOf(null, clampEndpointTuning(null)),
        ),
        applyResumeEdits: vi.fn(),
        startSession: async () => undefined,
        stopSession,
        changeMeeting,
        done,
        complete,
      });
      return { lifecycle, done };
    },
    { wrapper },
  );
  return { ...view, stopSession, changeMeeting, complete };
}

const plainEnd = { note: "", guests: [], templateId: null };
const notConfirmed = "The server has not confirmed that the meeting ended. Please try again.";

describe("ending again after an unconfirmed end", () => {
  it("offers End meeting again and ends by force after the 30-second wait", async () => {
    const { result, rerender, stopSession, changeMeeting, complete } = renderLifecycle();
    expect(result.current.lifecycle.endPath).toBe("endDialog");
    act(() => result.current.lifecycle.requestEnd());
    expect(result.current.lifecycle.dialog).toBe("endDialog");

    let ending!: Promise<string | null>;
    act(() => {
      ending = result.current.lifecycle.endWithDialog(plainEnd);
    });
    await act(() => vi.advanceTimersByTimeAsync(endConfirmationTimeoutMs - 1));
    rerender();
    expect(stopSession).toHaveBeenCalledTimes(1);
    expect(result.current.lifecycle.dialog).toBeNull();
    expect(result.current.lifecycle.endPath).toBe("none");
    expect(result.current.lifecycle.error).toBeNull();

    await act(() => vi.advanceTimersByTimeAsync(1));
    await act(async () => expect(await ending).toBeNull());
    expect(result.current.lifecycle.error).toBe(notConfirmed);
    expect(result.current.lifecycle.endPath).toBe("forceEnd");

    act(() => result.current.lifecycle.requestEnd());
    expect(result.current.lifecycle.dialog).toBe("forceEnd");
    expect(result.current.lifecycle.error).toBeNull();
    await act(async () => expect(await result.current.lifecycle.endConfirmed()).toBeNull());
    expect(requests.map((request) => `${request.method} ${request.path}`)).toEqual([
      "POST /api/v1/recordings/m1/force-end",
    ]);
    expect(changeMeeting).toHaveBeenCalledWith(ended);
    expect(complete).toHaveBeenCalledTimes(1);
    expect(result.current.lifecycle.dialog).toBeNull();
  });

  it("needs no second end when the server confirms within the wait", async () => {
    const { result, rerender } = renderLifecycle();
    let ending!: Promise<string | null>;
    act(() => {
      ending = result.current.lifecycle.endWithDialog(plainEnd);
    });
    await act(() => vi.advanceTimersByTimeAsync(endConfirmationTimeoutMs - 1));
    act(() => {
      result.current.done.handle(null);
    });
    await act(async () => expect(await ending).toBeNull());
    await act(() => vi.advanceTimersByTimeAsync(1));
    rerender();
    expect(result.current.lifecycle.error).toBeNull();
    expect(result.current.lifecycle.endPath).toBe("none");
  });
});
