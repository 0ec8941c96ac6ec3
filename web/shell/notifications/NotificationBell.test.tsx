import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { NotificationBell } from "./NotificationBell";
import type { AppNotification, NotificationPage } from "@/api/notifications";

const api = vi.hoisted(() => ({
  count: vi.fn<() => Promise<number>>(),
  list: vi.fn<() => Promise<NotificationPage>>(),
  markRead: vi.fn<(ids?: string[]) => Promise<NotificationPage>>(),
  push: vi.fn<(href: string) => void>(),
}));
vi.mock("@/api/notifications", () => ({
  fetchUnreadCount: api.count,
  fetchNotifications: api.list,
  markNotificationsRead: api.markRead,
}));
vi.mock("@/shell/session/AuthProvider", () => ({
  useAuthContext: () => ({ user: { id: "u-me", email: "me@example.com", name: "Me" } }),
}));
vi.mock("next/navigation", () => ({ useRouter: () => ({ push: api.push }) }));

const deleted: AppNotification = {
  id: "n-del",
  type: "project_deleted",
  read: false,
  created_at: new Date().toISOString(),
  project_id: "p1",
  data: { project_name: "Apollo" },
};
const issue: AppNotification = {
  id: "n-issue",
  type: "project_issue_commented",
  read: true,
  created_at: new Date().toISOString(),
  project_id: "p1",
  issue_id: "i9",
  data: { project_name: "Apollo", issue_number: 9, issue_title: "Crash" },
};

function mount() {
  render(
    <LanguageProvider>
      <NotificationBell />
    </LanguageProvider>,
  );
}

const flush = () => act(() => vi.advanceTimersByTimeAsync(0));
const badge = () => screen.queryByTestId("notification-badge")?.textContent ?? null;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
  for (const mock of Object.values(api)) mock.mockReset();
  api.list.mockResolvedValue({ items: [deleted, issue], unread_count: 1 });
  api.markRead.mockResolvedValue({ items: [{ ...deleted, read: true }, issue], unread_count: 0 });
});

afterEach(() => {
  vi.useRealTimers();
});

describe("notification bell", () => {
  // Proves the count is fetched at once, every 30 s and on the received event; a failure keeps it.
  it("keeps the unread count current", async () => {
    api.count
      .mockResolvedValueOnce(3)
      .mockResolvedValueOnce(12)
      .mockRejectedValueOnce(new Error("x"));
    api.count.mockResolvedValue(0);
    mount();
    await flush();
    expect(badge()).toBe("3");
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(badge()).toBe("9+");
    await act(async () => {
      window.dispatchEvent(new Event("tavrel:notification-received"));
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(badge()).toBe("9+");
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(badge()).toBeNull();
    expect(api.count).toHaveBeenCalledTimes(4);
  });

  // Proves a click on a deleted project's notification marks it read and opens nothing, while an
  // issue reply opens the schedule tab with the issue and is not marked again.
  it.each<[string, AppNotification, string[][][], string[]]>([
    ["deleted project", deleted, [[["n-del"]]], []],
    ["issue reply", issue, [], ["/projects/detail?id=p1&tab=schedule&issue=i9"]],
  ])("opens a %s", async (_name, item, marked, pushed) => {
    api.count.mockResolvedValue(1);
    mount();
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "Notifications" }));
    await flush();
    const title = item === deleted ? "Project deleted" : "New issue reply";
    fireEvent.click(screen.getByRole("menuitem", { name: new RegExp(title) }));
    await flush();
    expect(screen.queryByRole("menu")).toBeNull();
    expect(api.markRead.mock.calls).toEqual(marked);
    expect(api.push.mock.calls.map(([href]) => href)).toEqual(pushed);
  });

  // Proves a failed list fetch shows the empty list and a count of 0.
  it("shows an empty list when the fetch fails", async () => {
    api.count.mockResolvedValue(5);
    api.list.mockRejectedValue(new Error("offline"));
    mount();
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "Notifications" }));
    await flush();
    expect(screen.getByText("No notifications yet")).toBeInTheDocument();
    expect(badge()).toBeNull();
  });
});
