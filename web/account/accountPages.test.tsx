import { fireEvent, render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { beginSession } from "@/api/sessionState";
import { sessionKeys } from "@/api/sessionStore";
import { installFakeBackend, type FakeReply } from "@/api/testing/fakeBackend";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { AppShellProvider } from "@/shell/page/AppShellProvider";
import { AuthProvider } from "@/shell/session/AuthProvider";
import { MemberProfileView } from "./MemberProfileView";
import { ProfileView } from "./ProfileView";

const ME = { id: "u-me", email: "me@example.com", name: "Mia", is_admin: false };

const navigation = vi.hoisted(() => ({ push: vi.fn(), replace: vi.fn(), query: "" }));
vi.mock("next/navigation", () => ({
  useRouter: () => ({ push: navigation.push, replace: navigation.replace }),
  useSearchParams: () => new URLSearchParams(navigation.query),
  usePathname: () => "/profile",
}));

function renderPage(page: ReactElement, query: string) {
  navigation.query = query;
  localStorage.setItem(sessionKeys.accessToken, "token");
  localStorage.setItem(sessionKeys.user, JSON.stringify(ME));
  return render(
    <LanguageProvider>
      <AuthProvider>
        <AppShellProvider>{page}</AppShellProvider>
      </AuthProvider>
    </LanguageProvider>,
  );
}

function type(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

beforeEach(() => {
  localStorage.clear();
  beginSession();
  navigation.push.mockReset();
  navigation.replace.mockReset();
});

describe("own profile", () => {
  // Proves an unknown tab shows the information tab, and the member page with the user's own id
  // shows the own profile without asking for a public one.
  it.each<[string, ReactElement, string]>([
    ["an unknown tab", <ProfileView key="p" />, "tab=security"],
    ["the own id on the member page", <MemberProfileView key="m" />, "id=u-me"],
  ])("%s shows the information tab", async (_name, page, query) => {
    const requests = installFakeBackend(() => ({ status: 404 }));
    renderPage(page, query);
    expect(await screen.findByRole("button", { name: "Save changes" })).toBeInTheDocument();
    expect(screen.getByLabelText("Email")).toHaveValue("me@example.com");
    expect(requests.filter((request) => request.path.includes("/profile"))).toEqual([]);
  });

  // Proves the submit checks send nothing until they pass, in their order.
  it.each<[string, [string, string, string], string]>([
    [
      "no current password",
      ["", "long-enough", "long-enough"],
      "Enter your current password first.",
    ],
    ["a short one", ["old", "short", "short"], "New password must contain at least 8 characters."],
    [
      "a mismatch",
      ["old", "long-enough", "long-enougX"],
      "New password and confirmation do not match.",
    ],
  ])("a password change with %s sends nothing", async (_name, [current, next, again], shown) => {
    const requests = installFakeBackend(() => ({ status: 200, data: {} }));
    renderPage(<ProfileView />, "tab=password");
    await screen.findByLabelText("Current password");
    type("Current password", current);
    type("New password", next);
    type("Confirm new password", again);
    fireEvent.click(screen.getByRole("button", { name: "Update password" }));
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(requests.filter((request) => request.path.endsWith("/change-password"))).toEqual([]);
  });

  // Proves a change sends both passwords and clears the fields, and a refusal shows its mapped
  // text or the fallback.
  it.each<[string, FakeReply, string]>([
    ["success", { status: 200, data: { ok: true } }, "Password updated successfully."],
    [
      "a wrong password",
      { status: 400, data: { detail: "invalid_password" } },
      "Incorrect password.",
    ],
    ["a server error", { status: 500 }, "Could not update password. Please try again."],
  ])("%s", async (name, reply, shown) => {
    const requests = installFakeBackend(() => reply);
    renderPage(<ProfileView />, "tab=password");
    await screen.findByLabelText("Current password");
    type("Current password", "old-password");
    type("New password", "new-password");
    type("Confirm new password", "new-password");
    fireEvent.click(screen.getByRole("button", { name: "Update password" }));
    expect(await screen.findByText(shown)).toBeInTheDocument();
    const sent = requests.find((request) => request.path === "/api/v1/auth/change-password");
    expect(sent?.body).toEqual({ current_password: "old-password", new_password: "new-password" });
    expect(screen.getByLabelText("Current password")).toHaveValue(
      name === "success" ? "" : "old-password",
    );
  });

  // Proves deletion needs the password, and an administrator's refusal is shown as its text.
  it("deletes only with the password", async () => {
    const requests = installFakeBackend(() => ({
      status: 400,
      data: { detail: "admin_cannot_self_delete" },
    }));
    renderPage(<ProfileView />, "tab=delete");
    fireEvent.click(await screen.findByRole("button", { name: "Delete account" }));
    expect(await screen.findByText("Enter your password to confirm.")).toBeInTheDocument();
    expect(requests.filter((request) => request.method === "DELETE")).toEqual([]);
    type("Password", "secret");
    fireEvent.click(screen.getByRole("button", { name: "Delete account" }));
    expect(await screen.findByText("Admin accounts cannot delete themselves.")).toBeInTheDocument();
    expect(requests.find((request) => request.method === "DELETE")?.body).toEqual({
      password: "secret",
    });
    expect(navigation.replace).not.toHaveBeenCalled();
  });
});
