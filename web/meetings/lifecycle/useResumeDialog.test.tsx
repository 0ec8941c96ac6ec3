import { clampEndpointTuning } from "../setup/endpointTuning";
import { audioSettingsOf, liveSettingsOf } from "./sessionSettings";
import { act, renderHook } from "@testing-library/react";
import { useState, type ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Meeting } from "@/api/meetingDetail";
import { installFakeBackend, type RecordedRequest } from "@/api/testing/fakeBackend";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { editedSetup, type PageSetup, type ResumeEdits } from "./resumeEdits";
import { useMeetingDone } from "./useMeetingDone";
import { useMeetingLifecycle } from "./useMeetingLifecycle";

const ended: Meeting = {
  id: "m1",
  project_id: "p1",
  name: "Weekly",
  status: "done",
  created_by: "u1",
};
const saved: PageSetup = {
  autoStart: false,
  audioSourceMode: "input_only",
  speechLanguages: ["en"],
  enableTranslation: false,
  translationMode: "one_way",
  ttsEnabled: false,
};

let requests: RecordedRequest[] = [];
let activeMeeting: unknown = null;

beforeEach(() => {
  activeMeeting = null;
  requests = installFakeBackend((request) => {
    if (request.path === "/api/v1/recordings/active/mine") {
      return { status: 200, data: activeMeeting };
    }
    if (request.path === "/api/v1/recordings/m1/resume-setup") {
      return { status: 200, data: { ...ended, name: "Budget review" } };
    }
    return { status: 404 };
  });
});

function wrapper({ children }: { children: ReactNode }) {
  return <LanguageProvider>{children}</LanguageProvider>;
}

/**
 * A page like the meeting page: its set-up takes the dialog's edits, and the settings it saves
 * and the session it starts read that set-up, so they show whether the edits arrived first.
 */
function renderPage() {
  const saves: string[][] = [];
  const starts: string[][] = [];
  const changeMeeting = vi.fn();
  const view = renderHook(
    () => {
      const [edits, setEdits] = useState<ResumeEdits | null>(null);
      const setup = editedSetup(saved, edits);
      const done = useMeetingDone(changeMeeting);
      return useMeetingLifecycle({
        meeting: ended,
        userId: "u1",
        recorder: { state: "idle", elapsedSeconds: 0 },
        setup,
        saveAudioSettings: async () => {
          saves.push(setup.speechLanguages);
        },
        audioSettings: audioSettingsOf(setup, liveSettingsOf(null, clampEndpointTuning(null))),
        applyResumeEdits: setEdits,
        startSession: async () => {
          starts.push(setup.speechLanguages);
        },
        stopSession: vi.fn(),
        changeMeeting,
        done,
        complete: vi.fn(),
      });
    },
    { wrapper },
  );
  return { ...view, saves, starts, changeMeeting };
}

/** Opens the dialog, changes its form with `change` and confirms; answers the failure text. */
async function confirmWith(
  result: { current: ReturnType<typeof useMeetingLifecycle> },
  change: Partial<ResumeEdits["form"]>,
): Promise<string | null> {
  act(() => result.current.resumeDialog.show());
  const opened = result.current.resumeDialog.initial;
  if (opened === null) throw new Error("the dialog did not open");
  // The resume waits for the render that applies the edits: start it, let that render happen,
  // then wait for the answer.
  let pending!: Promise<string | null>;
  act(() => {
    pending = result.current.resumeDialog.confirm({
      ...opened,
      form: { ...opened.form, ...change },
    });
  });
  let failure: string | null = "not settled";
  await act(async () => {
    failure = await pending;
  });
  return failure;
}

const calls = () => requests.map((request) => `${request.method} ${request.path}`);

describe("resuming from the dialog", () => {
  // Proves that only edited details go through resume-setup (and the reply replaces the page's
  // copy), that the settings and the session both see the edited languages, and that the dialog
  // closes once the meeting runs again.
  it.each<[string, Partial<ResumeEdits["form"]>, string[], number]>([
    ["languages only", { speechLanguages: ["vi"] }, ["GET /api/v1/recordings/active/mine"], 1],
    [
      "a new name",
      { name: "Budget review", speechLanguages: ["vi"] },
      ["GET /api/v1/recordings/active/mine", "POST /api/v1/recordings/m1/resume-setup"],
      0,
    ],
  ])("%s", async (_name, change, expectedCalls, audioSettingsSaves) => {
    const { result, saves, starts, changeMeeting } = renderPage();
    expect(await confirmWith(result, change)).toBeNull();
    expect(calls()).toEqual(expectedCalls);
    expect(saves).toEqual(Array(audioSettingsSaves).fill(["vi"]));
    expect(starts).toEqual([["vi"]]);
    expect(changeMeeting).toHaveBeenCalledWith({
      status: "uploading",
      live_operator_id: "u1",
      error_code: null,
      error_message: null,
      auto_finalized_reason: null,
    });
    if (audioSettingsSaves === 0) {
      expect(changeMeeting).toHaveBeenCalledWith(
        expect.objectContaining({ name: "Budget review" }),
      );
    }
    expect(result.current.resumeDialog.initial).toBeNull();
  });

  // Proves a resume refused because another meeting is live saves and starts nothing, and closes
  // the dialog so that the page's notice names the other meeting.
  it("closes for the page's notice when another meeting is live", async () => {
    activeMeeting = { id: "m2", name: "Other", project_name: "Harbour" };
    const { result, saves, starts } = renderPage();
    const failure = await confirmWith(result, { name: "Budget review" });
    expect(failure).toBeNull();
    expect(calls()).toEqual(["GET /api/v1/recordings/active/mine"]);
    expect(saves).toEqual([]);
    expect(starts).toEqual([]);
    expect(result.current.resumeDialog.initial).toBeNull();
    expect(result.current.blockedBy?.id).toBe("m2");
  });

  // Proves a refused resume-setup shows the server's text with "soniox" read as "Recording
  // server", and nothing starts.
  it("shows the server's refusal of the edited details", async () => {
    requests = installFakeBackend((request) =>
      request.path.endsWith("/resume-setup")
        ? { status: 422, data: { detail: "soniox settings invalid" } }
        : { status: 200, data: null },
    );
    const { result, starts } = renderPage();
    const failure = await confirmWith(result, { name: "Budget review" });
    expect(failure).toBe("Recording server settings invalid");
    expect(result.current.error).toBe(failure);
    expect(starts).toEqual([]);
    expect(result.current.resumeDialog.initial).not.toBeNull();
  });
});
