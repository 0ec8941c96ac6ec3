import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { RecordedRequest } from "@/api/testing/fakeBackend";
import { installFakeBackend } from "@/api/testing/fakeBackend";
import { LANGUAGE_STORAGE_KEY, LanguageProvider } from "@/i18n/LanguageProvider";
import { fakeMediaEachTest, type MediaPerTest } from "../audio/testing/captureTestSetup";
import type { FakeStream } from "../audio/testing/fakeMedia";
import { readEndpointTuning } from "../setup/endpointTuning";
import { readLanguagePrefs } from "../setup/languagePrefs";
import { readMeetingSetup } from "../setup/meetingSetup";
import { CreateMeetingDialog } from "./CreateMeetingDialog";

// The meeting workspace, the router and the session belong to other parts of the client and are
// reduced to what the form uses; the backend and the media devices are the shared fakes.
const page = vi.hoisted(() => ({
  active: null as { state: string; scheduled?: boolean } | null,
  opens: true,
  open: vi.fn(),
  push: vi.fn<(href: string) => void>(),
  desktop: false,
  account: {} as Record<string, unknown>,
}));
vi.mock("@/lib/config", async (original) => ({
  ...(await original<typeof import("@/lib/config")>()),
  get isDesktopApp() {
    return page.desktop;
  },
}));
vi.mock("../context/activeMeetingContext", () => ({
  useActiveMeeting: () => ({
    activeMeeting: page.active,
    openMeetingWorkspace: (options: unknown) => {
      page.open(options);
      return page.opens;
    },
  }),
}));
vi.mock("next/navigation", () => ({ useRouter: () => ({ push: page.push }) }));
vi.mock("@/shell/session/AuthProvider", () => ({
  useAuth: () => ({ user: { id: "u-me", email: "me@example.com", name: "Me", ...page.account } }),
}));

const media: MediaPerTest = fakeMediaEachTest();
let requests: RecordedRequest[] = [];
let reply: { status: number; data?: unknown } = { status: 201 };
const created = { id: "r1", name: "Apollo meeting", project_id: "p1", status: "pending" };

beforeEach(() => {
  localStorage.clear();
  page.active = null;
  page.opens = true;
  page.desktop = false;
  page.account = {};
  page.open.mockReset();
  page.push.mockReset();
  reply = { status: 201, data: created };
  requests = installFakeBackend(() => reply);
  media.media.devices = [
    { kind: "audioinput", deviceId: "default", label: "Default" },
    { kind: "audioinput", deviceId: "mic-2", label: "USB Mic" },
  ];
});

const onClose = vi.fn();

async function openForm() {
  onClose.mockReset();
  render(
    <LanguageProvider>
      <CreateMeetingDialog
        projectId="p1"
        projectName="Apollo"
        meetingContext={{ topic: "Webinar", domain: null, note: "Quarterly numbers" }}
        onClose={onClose}
      />
    </LanguageProvider>,
  );
  await act(async () => {});
}

const dialog = () => screen.getByRole("dialog", { name: "Create meeting" });
const focused = () => document.activeElement as HTMLElement;
const pressEnter = async (element: HTMLElement = focused()) => {
  await act(async () => {
    fireEvent.keyDown(element, { key: "Enter" });
  });
};
const currentStep = () =>
  within(dialog())
    .getAllByRole("listitem")
    .find((item) => item.getAttribute("aria-current"))?.textContent;

/** Moves through the first three steps as they open. */
async function reachAudioStep() {
  await pressEnter();
  await pressEnter();
  await pressEnter();
  expect(currentStep()).toBe("Audio");
}

describe("create meeting form", () => {
  // Proves Enter walks the steps with the focus on each step's first field, and that the last
  // Enter creates the meeting, remembers the choices and opens it with the open microphone.
  it("walks the steps by keyboard and opens the new meeting", async () => {
    await openForm();
    expect(currentStep()).toBe("Details");
    expect(focused()).toBe(within(dialog()).getByLabelText("Meeting name"));
    fireEvent.change(focused(), { target: { value: "Kick-off" } });

    await pressEnter();
    expect(currentStep()).toBe("Languages");
    expect(focused()).toBe(within(dialog()).getByRole("checkbox", { name: "Afrikaans" }));
    fireEvent.click(within(dialog()).getByRole("checkbox", { name: "Japanese" }));

    await pressEnter();
    expect(currentStep()).toBe("Recognition");
    const delay = within(dialog()).getByLabelText(/Longest pause/);
    expect(focused()).toBe(delay);
    fireEvent.change(delay, { target: { value: "100" } });
    fireEvent.blur(delay);
    expect((delay as HTMLInputElement).value).toBe("500");
    expect(
      (within(dialog()).getByLabelText("Notes for recognition") as HTMLTextAreaElement).value,
    ).toBe("Quarterly numbers");

    await pressEnter(delay);
    expect(currentStep()).toBe("Audio");
    const device = within(dialog()).getByLabelText("Input device (microphone)");
    expect(
      within(device)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Default input device", "USB Mic"]);
    fireEvent.change(device, { target: { value: "mic-2" } });
    await pressEnter(device);

    expect(requests).toHaveLength(1);
    expect(requests[0]).toMatchObject({
      method: "POST",
      path: "/api/v1/recordings",
      body: {
        project_id: "p1",
        name: "Kick-off",
        speech_languages: ["en", "vi"],
        soniox_max_endpoint_delay_ms: 500,
        stt_context: { general: [{ key: "topic", value: "Webinar" }], text: "Quarterly numbers" },
        audio_input_device_id: "mic-2",
        audio_input_device_label: "USB Mic",
        live_meeting: true,
        scheduled: false,
      },
    });
    expect(readMeetingSetup("r1")).toMatchObject({ autoStart: true, audioInputDeviceId: "mic-2" });
    expect(readLanguagePrefs().speechLanguages).toEqual(["en", "vi"]);
    expect(readEndpointTuning().maxEndpointDelayMs).toBe(500);

    const options = page.open.mock.calls[0]![0] as {
      initialSetup: { initialAudioStream: FakeStream };
    };
    expect(options).toMatchObject({
      projectId: "p1",
      resumeRecording: { id: "r1", name: "Apollo meeting" },
      initialRecording: created,
      autoStart: true,
    });
    expect(
      options.initialSetup.initialAudioStream.getAudioTracks()[0]!.getSettings().deviceId,
    ).toBe("mic-2");
    expect(page.push).toHaveBeenCalledWith("/recordings/detail?id=r1");
    // Until the meeting's page replaces the form, it cannot create the meeting twice.
    expect(within(dialog()).getByRole("button", { name: "Creating..." })).toHaveProperty(
      "disabled",
      true,
    );
  });

  it("closes on Escape", async () => {
    await openForm();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("shows the translation choice switched off where the server offers none", async () => {
    await openForm();
    await pressEnter();
    expect(within(dialog()).getByText("This server offers no translation.")).toBeTruthy();
    expect(
      (within(dialog()).getByRole("switch", { name: "Translate the meeting" }) as HTMLInputElement)
        .disabled,
    ).toBe(true);
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ["an account with deep translation", { deep_translation: { available: true } }, true],
    ["an account without it", { deep_translation: { available: false } }, false],
    ["an account that does not say", {}, false],
  ])("offers Deep translate, on by default, only to %s", async (_name, account, offered) => {
    page.account = account;
    await openForm();
    await pressEnter();
    const deep = within(dialog()).queryByRole("switch", { name: "Deep translate" });
    expect(deep === null).toBe(!offered);
    if (offered) expect((deep as HTMLInputElement).checked).toBe(true);
    expect(
      within(dialog()).queryByText(
        "More careful, accurate translation that automatically fixes misrecognized speech.",
      ) === null,
    ).toBe(!offered);
  });

  it("refuses an instant meeting while another meeting is open, without a request", async () => {
    page.active = { state: "recording", scheduled: false };
    await openForm();
    await reachAudioStep();
    await pressEnter();
    expect(within(dialog()).getByRole("alert").textContent).toBe(
      "Leave or end the open meeting before creating an instant meeting.",
    );
    expect(requests).toHaveLength(0);
  });

  // Proves the notice when the workspace keeps the new meeting out, and that the microphone
  // opened for it is let go.
  it.each([
    [
      false,
      "Meeting created but could not be opened. Leave or end the open meeting, then open the new meeting from the list.",
    ],
    [true, "Meeting created ahead."],
  ])("scheduled %s and not opened shows %j", async (scheduled, notice) => {
    page.opens = false;
    await openForm();
    if (scheduled)
      fireEvent.click(within(dialog()).getByRole("switch", { name: "Schedule for later" }));
    await reachAudioStep();
    await pressEnter();
    expect(within(dialog()).getByRole("status").textContent).toBe(notice);
    expect(readMeetingSetup("r1")?.autoStart).toBe(!scheduled);
    expect(page.push).not.toHaveBeenCalled();
    const options = page.open.mock.calls[0]![0] as {
      initialSetup: { initialAudioStream: FakeStream | null };
    };
    const stream = options.initialSetup.initialAudioStream;
    if (scheduled) expect(stream).toBeNull();
    else expect(stream!.getAudioTracks()[0]!.readyState).toBe("ended");
    fireEvent.click(within(dialog()).getAllByRole("button", { name: "Close" }).at(-1)!);
    expect(onClose).toHaveBeenCalled();
  });

  // The desktop web view cuts up a stream left unread until the meeting page reads it.
  it("leaves the microphone to the meeting page in the desktop app", async () => {
    page.desktop = true;
    await openForm();
    await reachAudioStep();
    await pressEnter();
    const options = page.open.mock.calls[0]![0] as {
      initialSetup: { initialAudioStream: FakeStream | null };
    };
    expect(options.initialSetup.initialAudioStream).toBeNull();
    expect(page.push).toHaveBeenCalledWith("/recordings/detail?id=r1");
  });

  it("names the user's live meeting that the server says is open", async () => {
    reply = {
      status: 409,
      data: {
        detail: {
          code: "active_meeting_exists",
          meeting: {
            id: "r9",
            name: "Standup",
            project_name: "Zeus",
            created_by: "u-me",
            status: "uploading",
          },
        },
      },
    };
    await openForm();
    await reachAudioStep();
    await pressEnter();
    const alert = within(dialog()).getByRole("alert");
    expect(alert.textContent).toContain(
      "You already have the meeting Standup in project Zeus. End that meeting before starting another.",
    );
    expect([...alert.querySelectorAll("strong")].map((bold) => bold.textContent)).toEqual([
      "Standup",
      "Zeus",
    ]);
    expect(
      within(alert).getByRole("link", { name: "Open that meeting" }).getAttribute("href"),
    ).toBe("/recordings/detail?id=r9");
    expect(page.open).not.toHaveBeenCalled();
  });

  // Proves the form offers and picks what the service announces it recognises, and says before
  // the meeting is created which chosen language it cannot recognise.
  it("opens on the languages an English-only service recognises and warns about others", async () => {
    page.account = { recognition_languages: ["en"] };
    localStorage.setItem(
      "tavrel:meeting-language-prefs",
      JSON.stringify({ speechLanguages: ["en", "ja", "vi"] }),
    );
    await openForm();
    await pressEnter();
    expect(focused()).toBe(within(dialog()).getByRole("checkbox", { name: "English" }));
    const ticked = within(dialog())
      .getAllByRole<HTMLInputElement>("checkbox")
      .filter((box) => box.checked)
      .map((box) => box.labels?.[0]?.textContent);
    expect(ticked).toEqual(["English"]);
    expect(within(dialog()).getByText("This server recognises speech in English.")).toBeTruthy();
    expect(within(dialog()).queryByRole("status")).toBeNull();

    fireEvent.click(within(dialog()).getByRole("checkbox", { name: "Japanese" }));
    const warning =
      "This server cannot recognise speech in Japanese: the meeting still records it, but writes no transcript of it.";
    expect(within(dialog()).getByRole("status").textContent).toBe(warning);
    await pressEnter(within(dialog()).getByLabelText("Summary language"));
    await pressEnter();
    expect(currentStep()).toBe("Audio");
    expect(within(dialog()).getByRole("status").textContent).toBe(warning);
    await pressEnter();
    expect(requests[0]?.body).toMatchObject({ speech_languages: ["en", "ja"] });
  });

  it.each<[string, boolean, string]>([
    ["unticked", false, "The meeting starts recording as soon as it is created."],
    ["ticked", true, "The meeting is created now and started later from its page."],
  ])("explains Schedule for later when %s", async (_name, ticked, hint) => {
    await openForm();
    if (ticked)
      fireEvent.click(within(dialog()).getByRole("switch", { name: "Schedule for later" }));
    expect(within(dialog()).getByText(hint)).toBeTruthy();
  });

  it("shows each end-of-utterance value's default in its empty field", async () => {
    await openForm();
    await pressEnter();
    await pressEnter();
    const placeholders = [/Longest pause/, /Sensitivity/, /Latency adjustment/].map((label) =>
      within(dialog()).getByLabelText(label).getAttribute("placeholder"),
    );
    expect(placeholders).toEqual(["Default: 2000", "Default: 0", "Default: 0"]);
  });

  // Proves the sixty names follow the interface language rather than staying English.
  it("names the spoken languages in the interface language", async () => {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, "ja");
    await openForm();
    await waitFor(() => expect(screen.getByRole("dialog", { name: "会議を作成" })).toBeTruthy(), {
      timeout: 4000,
    });
    await pressEnter();
    const form = screen.getByRole("dialog", { name: "会議を作成" });
    expect(within(form).getByRole("checkbox", { name: "日本語" })).toBeTruthy();
    expect(within(form).getByRole("checkbox", { name: "ベトナム語" })).toBeTruthy();
    expect(within(form).queryByRole("checkbox", { name: "Japanese" })).toBeNull();
  });
});
