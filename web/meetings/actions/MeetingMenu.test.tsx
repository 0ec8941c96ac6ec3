import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Meeting } from "@/api/meetingDetail";
import { fetchMeetingDocuments } from "@/api/meetingDocuments";
import { changeShare, disableShare, enableShare, fetchTranscriptText } from "@/api/meetingShare";
import { deleteMeeting, fetchMoveTargets, moveMeeting, renameMeeting } from "@/api/recordings";
import { fetchImportantSegments } from "@/api/transcriptPages";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { DELETED_NOTICE_MS, MeetingMenu, type MeetingMenuProps } from "./MeetingMenu";
import { refusal } from "@/api/testing/refusal";

// The backend is faked at the API modules; the dialogs, the QR library and the download are real.
vi.mock("@/api/meetingShare", () => ({
  fetchTranscriptText: vi.fn(),
  enableShare: vi.fn(),
  disableShare: vi.fn(),
  changeShare: vi.fn(),
}));
vi.mock("@/api/recordings", () => ({
  renameMeeting: vi.fn(),
  deleteMeeting: vi.fn(),
  fetchMoveTargets: vi.fn(),
  moveMeeting: vi.fn(),
}));
vi.mock("@/api/meetingDocuments", () => ({ fetchMeetingDocuments: vi.fn() }));
vi.mock("@/api/transcriptPages", () => ({ fetchImportantSegments: vi.fn() }));
// The desktop shell reports each download through its runtime; tests play the shell.
const desktop = vi.hoisted(() => ({
  on: false,
  listeners: new Set<(payload: unknown) => void>(),
}));
vi.mock("@/lib/config", async (original) => ({
  ...(await original<typeof import("@/lib/config")>()),
  get isDesktopApp() {
    return desktop.on;
  },
}));
vi.mock("@/lib/desktop-runtime", () => ({
  onDesktopEvent: (name: string, callback: (payload: unknown) => void) => {
    if (name !== "download") return () => {};
    desktop.listeners.add(callback);
    return () => desktop.listeners.delete(callback);
  },
}));
const router = vi.hoisted(() => ({ push: vi.fn() }));
vi.mock("next/navigation", () => ({ useRouter: () => router }));

const failure = (detail?: string) => refusal(400, detail === undefined ? {} : { detail });

const meeting = (fields: Partial<Meeting> = {}): Meeting => ({
  id: "m1",
  project_id: "p1",
  name: "Design review: Q4 plan",
  status: "done",
  ...fields,
});

function show(props: Partial<MeetingMenuProps> = {}) {
  const onChanged = vi.fn();
  render(
    <LanguageProvider>
      <MeetingMenu meeting={meeting()} live={false} canManage onChanged={onChanged} {...props} />
    </LanguageProvider>,
  );
  return onChanged;
}

function choose(item: string) {
  fireEvent.click(screen.getByRole("button", { name: "Meeting actions" }));
  fireEvent.click(screen.getByRole("menuitem", { name: item }));
}

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(fetchMeetingDocuments).mockResolvedValue([]);
  vi.mocked(fetchImportantSegments).mockResolvedValue([]);
  desktop.on = false;
  desktop.listeners.clear();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("meeting menu", () => {
  it.each<[string, Partial<MeetingMenuProps>, string[]]>([
    [
      "a manager of a finished meeting",
      {},
      ["Export transcript", "Rename", "Move to project", "Share link", "Delete"],
    ],
    [
      "a manager while live",
      { live: true },
      ["Export transcript", "Rename", "Move to project", "Share link"],
    ],
    ["a viewer", { canManage: false }, ["Export transcript"]],
  ])("offers %s its actions", (_name, props, items) => {
    show(props);
    fireEvent.click(screen.getByRole("button", { name: "Meeting actions" }));
    expect(screen.getAllByRole("menuitem").map((item) => item.textContent)).toEqual(items);
  });
});

describe("export", () => {
  it("saves the transcript with notes as a named UTF-8 text file", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2026, 11, 17, 9, 0));
    vi.mocked(fetchTranscriptText).mockResolvedValue("[00:00] Ann: Hello\nNote: ship");
    const saved: { name: string; blob: Blob | null } = { name: "", blob: null };
    URL.createObjectURL = vi.fn((blob: Blob) => {
      saved.blob = blob;
      return "blob:transcript";
    });
    URL.revokeObjectURL = vi.fn();
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      saved.name = this.download;
    });
    show();
    choose("Export transcript");
    await waitFor(() => expect(click).toHaveBeenCalled());
    expect(fetchTranscriptText).toHaveBeenCalledWith("m1");
    expect(saved.name).toBe("Design_review__Q4_plan_2026-12-17.txt");
    expect(saved.blob?.type).toBe("text/plain;charset=utf-8");
    expect(await saved.blob?.text()).toBe("[00:00] Ann: Hello\nNote: ship");
  });

  // Proves the file carries the summary and the important marks, and that the user learns where it
  // went: the shell's report in the desktop app, the started download in a browser.
  it.each<[string, boolean, unknown, string]>([
    [
      "in a browser",
      false,
      null,
      "Downloading Weekly_2026-12-17.txt: your browser saves it to its downloads.",
    ],
    [
      "in the desktop app",
      true,
      { file: "/home/ann/Downloads/Weekly_2026-12-17.txt", saved: true },
      "Transcript saved to /home/ann/Downloads/Weekly_2026-12-17.txt.",
    ],
    [
      "in the desktop app when saving fails",
      true,
      { file: "/home/ann/Downloads/Weekly_2026-12-17.txt", saved: false, error: "disk full" },
      "The transcript was not saved: disk full",
    ],
  ])(
    "exports the summary and important rows and says where the file went %s",
    async (_name, inApp, report, notice) => {
      vi.useFakeTimers({ toFake: ["Date"] });
      vi.setSystemTime(new Date(2026, 11, 17, 9, 0));
      desktop.on = inApp;
      vi.mocked(fetchTranscriptText).mockResolvedValue("Weekly\n\n[00:00:01] S1: Hello\n");
      vi.mocked(fetchImportantSegments).mockResolvedValue([
        {
          id: "a",
          sequence: 0,
          speaker: "S1",
          text: "Hello",
          start: 1,
          end: 2,
          is_important: true,
        },
      ]);
      let blob: Blob | null = null;
      URL.createObjectURL = vi.fn((made: Blob) => {
        blob = made;
        return "blob:transcript";
      });
      URL.revokeObjectURL = vi.fn();
      const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
      show({
        meeting: meeting({
          name: "Weekly",
          meeting_summary: "Ship on Friday.",
          speaker_labels: { S1: "Ann" },
        }),
      });
      choose("Export transcript");
      await waitFor(() => expect(click).toHaveBeenCalled());
      expect(await blob!.text()).toBe(
        "Summary\nShip on Friday.\n\nImportant\n[00:00:01] Ann: Hello\n\nTranscript\nWeekly\n\n[00:00:01] S1: Hello\n",
      );
      if (inApp) {
        expect(screen.queryByRole("status")).toBeNull();
        act(() => desktop.listeners.forEach((listener) => listener(report)));
      }
      const role = notice.startsWith("The transcript was not saved") ? "alert" : "status";
      expect(await screen.findByRole(role)).toHaveTextContent(notice);
    },
  );

  it("says when the transcript cannot be fetched", async () => {
    vi.mocked(fetchTranscriptText).mockRejectedValue(new Error("offline"));
    show();
    choose("Export transcript");
    expect(await screen.findByRole("alert")).toHaveTextContent("Could not download transcript.");
  });
});

describe("rename", () => {
  it("closes without a request when the name is unchanged", () => {
    show();
    choose("Rename");
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(renameMeeting).not.toHaveBeenCalled();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it.each<[string, unknown, string | null]>([
    ["saves a new name and reloads", null, null],
    ["shows the fixed text on failure", failure(), "Could not update meeting name."],
    ["shows the server's detail on failure", failure("Name taken"), "Name taken"],
  ])("%s", async (_name, error, message) => {
    if (error === null) vi.mocked(renameMeeting).mockResolvedValue({ id: "m1", name: "Retro" });
    else vi.mocked(renameMeeting).mockRejectedValue(error);
    const onChanged = show();
    choose("Rename");
    fireEvent.change(screen.getByLabelText("Meeting name"), { target: { value: "  Retro " } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(renameMeeting).toHaveBeenCalledWith("m1", "Retro"));
    if (message === null) {
      await waitFor(() => expect(onChanged).toHaveBeenCalled());
      expect(screen.queryByRole("dialog")).toBeNull();
    } else {
      expect(await screen.findByText(message)).toBeInTheDocument();
      expect(onChanged).not.toHaveBeenCalled();
    }
  });
});

describe("move", () => {
  beforeEach(() => {
    vi.mocked(fetchMoveTargets).mockResolvedValue([{ id: "p2", name: "Beta" }]);
  });

  it("warns about access, the documents and the summary, then says where it went", async () => {
    vi.mocked(fetchMeetingDocuments).mockResolvedValue([{ id: "d1", name: "Roadmap.pdf" }]);
    vi.mocked(moveMeeting).mockResolvedValue({
      can_view_target: true,
      target_project_name: "Beta",
    });
    const onChanged = show({ meeting: meeting({ meeting_summary: "Decisions" }) });
    choose("Move to project");
    const dialog = await screen.findByRole("dialog");
    expect(
      within(dialog).getByText(
        "Members without access to the destination will lose access to this meeting.",
      ),
    ).toBeInTheDocument();
    expect(await within(dialog).findByText("Roadmap.pdf")).toBeInTheDocument();
    expect(
      within(dialog).getByText("These source project documents will be removed:"),
    ).toBeInTheDocument();
    expect(
      within(dialog).getByText(
        "The summary will be reset because it uses source project documents.",
      ),
    ).toBeInTheDocument();
    await waitFor(() =>
      expect(within(dialog).getByRole("option", { name: "Beta" })).toBeInTheDocument(),
    );
    fireEvent.click(within(dialog).getByRole("button", { name: "Move" }));
    expect(
      await screen.findByText("The meeting was successfully moved to Beta"),
    ).toBeInTheDocument();
    expect(screen.getByRole("dialog", { name: "Move complete" })).toBeInTheDocument();
    expect(moveMeeting).toHaveBeenCalledWith("m1", "p2", "p1");
    expect(router.push).not.toHaveBeenCalled();
    fireEvent.click(screen.getAllByRole("button", { name: "Close" }).at(-1)!);
    expect(onChanged).toHaveBeenCalled();
  });

  it("leaves for the source project's meetings when the target cannot be seen", async () => {
    vi.mocked(moveMeeting).mockResolvedValue({
      can_view_target: false,
      target_project_name: "Beta",
    });
    show();
    choose("Move to project");
    await screen.findByRole("option", { name: "Beta" });
    fireEvent.click(screen.getByRole("button", { name: "Move" }));
    await waitFor(() =>
      expect(router.push).toHaveBeenCalledWith("/projects/detail?id=p1&tab=meetings"),
    );
  });
});

describe("delete", () => {
  it("asks, deletes, says so and leaves for the project's meetings 900 ms later", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout"] });
    vi.mocked(deleteMeeting).mockResolvedValue(undefined);
    show();
    choose("Delete");
    expect(screen.getByText("Are you sure you want to delete this meeting?")).toBeInTheDocument();
    await act(async () => {
      fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Delete" }));
    });
    expect(deleteMeeting).toHaveBeenCalledWith("m1");
    expect(screen.getByRole("status")).toHaveTextContent("Meeting deleted.");
    act(() => vi.advanceTimersByTime(DELETED_NOTICE_MS - 1));
    expect(router.push).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(router.push).toHaveBeenCalledWith("/projects/detail?id=p1&tab=meetings");
  });

  it("stays with the fixed text when deleting fails", async () => {
    vi.mocked(deleteMeeting).mockRejectedValue(failure());
    show();
    choose("Delete");
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Delete" }));
    expect(await screen.findByText("Could not delete meeting.")).toBeInTheDocument();
    expect(router.push).not.toHaveBeenCalled();
  });
});

describe("share link", () => {
  it("turns the link on and shows its address and QR code", async () => {
    vi.mocked(enableShare).mockResolvedValue({ share_enabled: true, share_token: "tok_1" });
    show();
    choose("Share link");
    expect(screen.queryByRole("img")).toBeNull();
    fireEvent.click(screen.getByRole("switch", { name: "Share this meeting by link" }));
    const address = await screen.findByLabelText("Share address");
    expect((address as HTMLInputElement).value).toMatch(/\/recordings\/share\/.*tok_1/);
    const qr = await screen.findByRole("img", { name: "QR code of the share address" });
    const svg = decodeURIComponent(qr.getAttribute("src") ?? "");
    expect(svg).toContain('stroke="#0f172a"');
    expect(qr).toHaveAttribute("width", "220");
  });

  it.each<[string, Partial<Meeting>, string]>([
    ["turning it on", {}, "Could not enable meeting share."],
    [
      "turning it off",
      { share_enabled: true, share_token: "tok_1" },
      "Could not disable meeting share.",
    ],
  ])("says when %s fails and keeps the switch", async (_name, fields, message) => {
    vi.mocked(enableShare).mockRejectedValue(failure());
    vi.mocked(disableShare).mockRejectedValue(failure());
    show({ meeting: meeting(fields) });
    choose("Share link");
    const toggle = screen.getByRole("switch", { name: "Share this meeting by link" });
    const before = (toggle as HTMLInputElement).checked;
    fireEvent.click(toggle);
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect((toggle as HTMLInputElement).checked).toBe(before);
  });

  it.each<[string, unknown, string | null]>([
    ["lets guests in without asking", null, null],
    ["says when the change fails", failure(), "Could not update meeting share."],
  ])("%s", async (_name, error, message) => {
    if (error === null) {
      vi.mocked(changeShare).mockResolvedValue({
        share_enabled: true,
        share_token: "tok_1",
        share_auto_accept: true,
      });
    } else {
      vi.mocked(changeShare).mockRejectedValue(error);
    }
    show({ meeting: meeting({ share_enabled: true, share_token: "tok_1" }) });
    choose("Share link");
    const accept = screen.getByRole("checkbox", { name: "Let guests in without asking" });
    fireEvent.click(accept);
    expect(changeShare).toHaveBeenCalledWith("m1", { share_auto_accept: true });
    if (message === null) await waitFor(() => expect(accept).toBeChecked());
    else expect(await screen.findByText(message)).toBeInTheDocument();
  });
});
