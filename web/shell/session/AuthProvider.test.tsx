import { act, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { AUTH_EXPIRED_EVENT } from "@/api/events";
import { beginSession } from "@/api/sessionState";
import { sessionKeys } from "@/api/sessionStore";
import { installFakeBackend } from "@/api/testing/fakeBackend";
import { AuthProvider, useAuth, useAuthContext } from "./AuthProvider";

const navigation = vi.hoisted(() => ({ push: vi.fn(), replace: vi.fn() }));

vi.mock("next/navigation", () => ({
  useRouter: () => navigation,
}));

function Status() {
  const { status, user } = useAuthContext();
  return <p>{`${status}:${user?.id ?? "-"}`}</p>;
}

beforeEach(() => {
  localStorage.clear();
  beginSession();
  navigation.replace.mockReset();
});

describe("AuthProvider", () => {
  // Proves a stored record and token sign in at once, without asking the backend.
  it("restores a stored session without a request", async () => {
    localStorage.setItem(sessionKeys.accessToken, "t");
    localStorage.setItem(sessionKeys.user, JSON.stringify({ id: "u1", email: "e", name: "n" }));
    const requests = installFakeBackend(() => ({ status: 500 }));
    render(
      <AuthProvider>
        <Status />
      </AuthProvider>,
    );
    expect(await screen.findByText("signed-in:u1")).toBeInTheDocument();
    expect(requests).toHaveLength(0);
  });

  // Proves "tavrel:auth-expired" turns the page signed out.
  it("signs out when the session expires", async () => {
    localStorage.setItem(sessionKeys.accessToken, "t");
    localStorage.setItem(sessionKeys.user, JSON.stringify({ id: "u1", email: "e", name: "n" }));
    installFakeBackend(() => ({ status: 500 }));
    render(
      <AuthProvider>
        <Status />
      </AuthProvider>,
    );
    await screen.findByText("signed-in:u1");
    act(() => {
      window.dispatchEvent(new Event(AUTH_EXPIRED_EVENT));
    });
    expect(screen.getByText("signed-out:-")).toBeInTheDocument();
  });

  // Proves a page that requires a user sends a signed-out visitor to sign in and back again.
  it("keeps the page as next when sign-in is required", async () => {
    window.history.replaceState(null, "", "/projects?view=list#top");
    function Guarded() {
      useAuth({ requireAuth: true });
      return null;
    }
    render(
      <AuthProvider>
        <Guarded />
      </AuthProvider>,
    );
    await vi.waitFor(() =>
      expect(navigation.replace).toHaveBeenCalledWith(
        "/auth/login?next=%2Fprojects%3Fview%3Dlist%23top",
      ),
    );
    window.history.replaceState(null, "", "/");
  });

  // Proves the user's own sign-out opens the sign-in page without a page to return to.
  it("opens the plain sign-in page after signing out", async () => {
    localStorage.setItem(sessionKeys.accessToken, "t");
    localStorage.setItem(sessionKeys.user, JSON.stringify({ id: "u1", email: "e", name: "n" }));
    installFakeBackend(() => ({ status: 204 }));
    const page: { signOut?: () => Promise<void> } = {};
    function Guarded() {
      page.signOut = useAuth({ requireAuth: true }).signOut;
      return null;
    }
    window.history.replaceState(null, "", "/dashboard");
    render(
      <AuthProvider>
        <Guarded />
        <Status />
      </AuthProvider>,
    );
    await screen.findByText("signed-in:u1");
    await act(async () => {
      await page.signOut?.();
    });
    expect(navigation.replace).toHaveBeenCalledWith("/auth/login");
    expect(navigation.replace).not.toHaveBeenCalledWith("/auth/login?next=%2Fdashboard");
    window.history.replaceState(null, "", "/");
  });

  // Proves the hook refuses to work outside the provider, with the fixed message.
  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => render(<Status />)).toThrow("useAuthContext must be used inside <AuthProvider>");
  });
});
