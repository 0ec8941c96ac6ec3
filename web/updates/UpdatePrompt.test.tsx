import { act, fireEvent, render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// The shell's runtime module exists only inside the desktop program; its event subscription is
// recorded here so that a test can deliver the updater's event.
const shellListeners = vi.hoisted(() => new Map<string, () => void>());
vi.mock("@/lib/desktop-runtime", () => ({
  onDesktopEvent: (name: string, listener: () => void) => {
    shellListeners.set(name, listener);
    return () => shellListeners.delete(name);
  },
}));

type Host = {
  ready: { version: string; notes: string; mandatory: boolean } | null;
  checkStatus: number;
  restartStatus: number;
  packageManaged?: boolean;
  calls: string[];
};

let host: Host;

// A stand-in for the desktop host's local update API, following its reply formats.
function installHost(initial: Partial<Host> = {}) {
  host = { ready: null, checkStatus: 200, restartStatus: 200, calls: [], ...initial };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit) => {
      const operation = url.replace("/desktop-api/update/", "");
      expect((init.headers as Record<string, string>)["X-Tavrel-Desktop"]).toBe("1");
      host.calls.push(operation);
      const status = { state: 200, check: host.checkStatus, restart: host.restartStatus }[
        operation
      ]!;
      if (status !== 200) return new Response("failed\n", { status });
      const state = { busy: false, ready: host.ready, version: "1.0.9" };
      return new Response(
        JSON.stringify(host.packageManaged ? { ...state, packageManaged: true } : state),
      );
    }),
  );
}

const calls = (operation: string) => host.calls.filter((call) => call === operation).length;

// Each test loads the modules afresh so that the page's check schedule starts at the fake clock.
async function mount(element: (modules: Modules) => ReactElement) {
  const modules = await loadModules();
  const { LanguageProvider } = await import("@/i18n/LanguageProvider");
  const view = render(<LanguageProvider>{element(modules)}</LanguageProvider>);
  await act(() => vi.advanceTimersByTimeAsync(0));
  return { ...view, modules, LanguageProvider };
}

async function loadModules() {
  const { UpdatePrompt } = await import("./UpdatePrompt");
  const { UpdateButton } = await import("./UpdateButton");
  return { UpdatePrompt, UpdateButton };
}
type Modules = Awaited<ReturnType<typeof loadModules>>;

beforeEach(() => {
  vi.resetModules();
  vi.useFakeTimers({
    toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"],
  });
  vi.setSystemTime(new Date("2026-12-16T10:00:00Z"));
  sessionStorage.clear();
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const dialog = () => screen.queryByRole("dialog");

describe("update dialog", () => {
  // Proves a release ready at start opens the dialog, and "Later" keeps it closed for that version.
  it("opens on the first state reply and stays closed after Later", async () => {
    installHost({ ready: { version: "1.1.0", notes: "Line one\nLine two", mandatory: false } });
    const view = await mount(({ UpdatePrompt }) => <UpdatePrompt inMeeting={false} />);
    expect(dialog()).toHaveAccessibleName("A new version 1.1.0 is available");
    expect(screen.getByText("You are using 1.0.9.")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Later" }));
    expect(dialog()).toBeNull();
    expect(sessionStorage.getItem("tavrel.desktopUpdateLater")).toBe("1.1.0");

    view.unmount();
    await mount(({ UpdatePrompt }) => <UpdatePrompt inMeeting={false} />);
    expect(dialog()).toBeNull();
  });

  // Proves Escape postpones too, and the shell's update-ready event for a newer release reopens it.
  it("reopens for a newer release after Escape", async () => {
    installHost({ ready: { version: "1.1.0", notes: "", mandatory: false } });
    await mount(({ UpdatePrompt }) => <UpdatePrompt inMeeting={false} />);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(dialog()).toBeNull();
    host.ready = { version: "1.1.1", notes: "", mandatory: false };
    await act(async () => {
      shellListeners.get("updater:update-ready")!();
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(dialog()).toHaveAccessibleName("A new version 1.1.1 is available");
  });

  // Proves the automatic schedule: first check about 30 s after loading, then hourly, none in meetings.
  it("checks after 30 seconds, then hourly, and pauses during meetings", async () => {
    installHost();
    const view = await mount(({ UpdatePrompt }) => <UpdatePrompt inMeeting={false} />);
    await act(() => vi.advanceTimersByTimeAsync(29_000));
    expect(calls("check")).toBe(0);
    await act(() => vi.advanceTimersByTimeAsync(16_000));
    expect(calls("check")).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(3_000_000));
    expect(calls("check")).toBe(1);

    const { UpdatePrompt } = view.modules;
    const { LanguageProvider } = view;
    view.rerender(
      <LanguageProvider>
        <UpdatePrompt inMeeting />
      </LanguageProvider>,
    );
    await act(() => vi.advanceTimersByTimeAsync(2 * 3_600_000));
    expect(calls("check")).toBe(1);

    view.rerender(
      <LanguageProvider>
        <UpdatePrompt inMeeting={false} />
      </LanguageProvider>,
    );
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(calls("check")).toBe(2);
  });

  // Proves a mandatory release counts down from 60 and restarts by itself; a failed restart stops it.
  it("restarts a mandatory release after the countdown", async () => {
    installHost({ ready: { version: "2.0.0", notes: "", mandatory: true }, restartStatus: 500 });
    await mount(({ UpdatePrompt }) => <UpdatePrompt inMeeting={false} />);
    expect(screen.queryByRole("button", { name: "Later" })).toBeNull();
    expect(screen.getByText(/updates by itself in 60s/)).toBeInTheDocument();
    fireEvent.click(screen.getByTestId("update-backdrop"));
    expect(dialog()).not.toBeNull();

    await act(() => vi.advanceTimersByTimeAsync(59_000));
    expect(screen.getByText(/updates by itself in 1s/)).toBeInTheDocument();
    expect(calls("restart")).toBe(0);
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    expect(calls("restart")).toBe(1);
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Could not update. Please try again later.",
    );
    expect(screen.getByText(/updates by itself in 60s/)).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(120_000));
    expect(calls("restart")).toBe(1);
  });

  // Proves a mandatory release found during a meeting waits, then counts from 60 afterwards.
  it("keeps a mandatory release hidden during a meeting", async () => {
    installHost({ ready: { version: "2.0.0", notes: "", mandatory: true } });
    const view = await mount(({ UpdatePrompt }) => <UpdatePrompt inMeeting />);
    await act(() => vi.advanceTimersByTimeAsync(90_000));
    expect(dialog()).toBeNull();
    expect(calls("restart")).toBe(0);
    const { UpdatePrompt } = view.modules;
    view.rerender(
      <view.LanguageProvider>
        <UpdatePrompt inMeeting={false} />
      </view.LanguageProvider>,
    );
    expect(screen.getByText(/updates by itself in 60s/)).toBeInTheDocument();
  });
});

describe("update button", () => {
  const label = () => screen.getByRole("status");

  // Proves the manual check's outcomes: in a meeting, outside one (opening a postponed release),
  // and with a host without an updater; each label disappears after 4 seconds.
  it("reports a release found in a meeting and opens nothing", async () => {
    installHost();
    await mount(({ UpdatePrompt, UpdateButton }) => (
      <>
        <UpdatePrompt inMeeting />
        <UpdateButton inMeeting />
      </>
    ));
    host.ready = { version: "1.1.0", notes: "", mandatory: false };
    fireEvent.click(screen.getByRole("button", { name: "Check for updates" }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(label()).toHaveTextContent("Version 1.1.0 installs after you leave the meeting");
    expect(dialog()).toBeNull();
    expect(screen.getByRole("button", { name: "Update to 1.1.0" })).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(4_000));
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("opens the dialog for a postponed release found by hand", async () => {
    sessionStorage.setItem("tavrel.desktopUpdateLater", "1.1.0");
    installHost({ ready: { version: "1.1.0", notes: "", mandatory: false } });
    await mount(({ UpdatePrompt, UpdateButton }) => (
      <>
        <UpdatePrompt inMeeting={false} />
        <UpdateButton inMeeting={false} />
      </>
    ));
    expect(dialog()).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Update to 1.1.0" }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(dialog()).toHaveAccessibleName("A new version 1.1.0 is available");
    expect(sessionStorage.getItem("tavrel.desktopUpdateLater")).toBeNull();
  });

  it("shows the failure of a host without an updater", async () => {
    installHost({ checkStatus: 503 });
    await mount(({ UpdatePrompt, UpdateButton }) => (
      <>
        <UpdatePrompt inMeeting={false} />
        <UpdateButton inMeeting={false} compact />
      </>
    ));
    fireEvent.click(screen.getByRole("button", { name: "Check for updates" }));
    expect(label()).toHaveTextContent("Checking for updates…");
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(label()).toHaveTextContent("Could not check for updates");
    await act(() => vi.advanceTimersByTimeAsync(4_000));
    expect(screen.queryByRole("status")).toBeNull();
    expect(dialog()).toBeNull();
  });

  // Proves an installation the package manager updates shows no button and never checks.
  it("stays away from a package-managed installation", async () => {
    installHost({ checkStatus: 503, packageManaged: true });
    await mount(({ UpdatePrompt, UpdateButton }) => (
      <>
        <UpdatePrompt inMeeting={false} />
        <UpdateButton inMeeting={false} />
      </>
    ));
    expect(screen.queryByRole("button", { name: "Check for updates" })).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(2 * 3_600_000));
    expect(calls("check")).toBe(0);
    expect(calls("state")).toBe(2);
    expect(dialog()).toBeNull();
  });
});
