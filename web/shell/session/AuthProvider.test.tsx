import { act, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { AUTH_EXPIRED_EVENT } from "@/api/client";
import { beginSession } from "@/api/sessionState";
import { sessionKeys } from "@/api/storage";
import { installFakeBackend } from "@/api/testing/fakeBackend";
import { AuthProvider, useAuthContext } from "./AuthProvider";

vi.mock("next/navigation", () => ({
  useRouter: () => ({ push: vi.fn(), replace: vi.fn() }),
}));

function Status() {
  const { status, user } = useAuthContext();
  return <p>{`${status}:${user?.id ?? "-"}`}</p>;
}

beforeEach(() => {
  localStorage.clear();
  beginSession();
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

  // Proves the hook refuses to work outside the provider, with the fixed message.
  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => render(<Status />)).toThrow("useAuthContext must be used inside <AuthProvider>");
  });
});
