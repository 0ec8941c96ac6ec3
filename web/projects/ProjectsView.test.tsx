import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { DashboardQuery, ProjectSummary } from "@/api/projects";
import { clearProjectLists, forgetDeletedProject } from "@/api/projectListCache";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { forgetPageStatesForTesting } from "./pageState";
import { ProjectsView } from "./ProjectsView";

// The backend calls are recorded; the session, shell header and release notes belong to other
// parts of the client and are reduced to what the page reads from them.
const api = vi.hoisted(() => ({
  dashboard: vi.fn<(query: DashboardQuery) => Promise<ProjectSummary[]>>(),
  all: vi.fn<() => Promise<ProjectSummary[]>>(),
}));
vi.mock("@/api/projects", () => ({
  fetchDashboardProjects: api.dashboard,
  fetchAllProjectSummaries: api.all,
  createProject: vi.fn(),
}));
vi.mock("@/shell/session/AuthProvider", () => ({
  useAuth: () => ({ user: { id: "u-me", email: "me@example.com", name: "Me", company_id: null } }),
}));
vi.mock("@/shell/page/AppShellProvider", () => ({ useShellConfig: () => undefined }));
vi.mock("@/projects/preferences/AccountPreferences", () => ({ AccountPreferences: () => null }));
vi.mock("next/navigation", () => ({ useRouter: () => ({ push: vi.fn(), replace: vi.fn() }) }));

const projects: ProjectSummary[] = [
  { id: "p1", name: "Apollo", description: "banking", status: "in_progress", owner_id: "u-me" },
  { id: "p2", name: "Borealis", status: "archived", owner_id: "u-x" },
];

function mount(mode: "dashboard" | "projects") {
  return render(
    <LanguageProvider>
      <ProjectsView mode={mode} />
    </LanguageProvider>,
  );
}

const flush = () => act(() => vi.advanceTimersByTimeAsync(0));
const names = () =>
  screen.queryAllByTestId("project-card").map((card) => card.querySelector("h3")!.textContent);

beforeEach(() => {
  vi.useFakeTimers({
    toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"],
  });
  clearProjectLists();
  forgetPageStatesForTesting();
  api.dashboard.mockReset().mockResolvedValue(projects);
  api.all.mockReset().mockResolvedValue(projects);
});

afterEach(() => {
  vi.useRealTimers();
});

describe("project page loading", () => {
  // Proves the dashboard sends one request 300 ms after the last key, with the search text.
  it("debounces the dashboard search", async () => {
    mount("dashboard");
    await flush();
    expect(api.dashboard).toHaveBeenCalledTimes(1);
    expect(api.dashboard).toHaveBeenLastCalledWith({ limit: 12, sort: "last_meeting_desc" });
    const search = screen.getByPlaceholderText("Search projects");
    for (const text of ["a", "ap", "apo"]) {
      fireEvent.change(search, { target: { value: text } });
      await act(() => vi.advanceTimersByTimeAsync(200));
    }
    expect(api.dashboard).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(100));
    expect(api.dashboard).toHaveBeenCalledTimes(2);
    expect(api.dashboard).toHaveBeenLastCalledWith({
      limit: 12,
      sort: "last_meeting_desc",
      q: "apo",
    });
  });

  // Proves the list filters locally: typing sends nothing and narrows the shown projects.
  it("filters the list without asking the server", async () => {
    mount("projects");
    await flush();
    expect(api.all).toHaveBeenCalledTimes(1);
    expect(names()).toEqual(["Apollo", "Borealis"]);
    fireEvent.change(screen.getByPlaceholderText("Search projects"), { target: { value: "BANK" } });
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(names()).toEqual(["Apollo"]);
    expect(api.all).toHaveBeenCalledTimes(1);
    expect(api.dashboard).not.toHaveBeenCalled();
  });

  // Proves a kept list is shown again within 30 s without a request, minus a project deleted
  // meanwhile, and is fetched again once older than 30 s.
  it("reuses the kept list within 30 seconds", async () => {
    const first = mount("projects");
    await flush();
    expect(names()).toEqual(["Apollo", "Borealis"]);
    first.unmount();
    forgetDeletedProject("p2");
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    const second = mount("projects");
    await flush();
    expect(names()).toEqual(["Apollo"]);
    expect(api.all).toHaveBeenCalledTimes(1);
    second.unmount();
    await act(() => vi.advanceTimersByTimeAsync(11_000));
    mount("projects");
    await flush();
    expect(api.all).toHaveBeenCalledTimes(2);
  });

  // Proves a failed load shows its message.
  it("reports a failed load", async () => {
    api.all.mockRejectedValue(new Error("offline"));
    mount("projects");
    await flush();
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Could not load projects. Please reload the page.",
    );
  });
});
