import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { AppShellProvider, useAppShellContext } from "@/shell/page/AppShellProvider";
import { NotFoundView } from "./NotFoundView";

const router = vi.hoisted(() => ({ back: vi.fn() }));
vi.mock("next/navigation", () => ({ useRouter: () => router }));
vi.mock("@/shell/session/AuthProvider", () => ({ useAuthContext: () => ({ user: null }) }));

function ShellNavigation() {
  const { config } = useAppShellContext();
  return <p data-testid="nav">{config.navItems.map((item) => item.href).join(" ")}</p>;
}

describe("not-found view", () => {
  // Proves the page keeps its heading and line, gives the shell its main navigation, and offers
  // a way back and a way to the dashboard.
  it("keeps the shell and offers two ways out", () => {
    render(
      <LanguageProvider>
        <AppShellProvider>
          <NotFoundView />
          <ShellNavigation />
        </AppShellProvider>
      </LanguageProvider>,
    );
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("404");
    expect(screen.getByText("This page could not be found.")).toBeInTheDocument();
    expect(screen.getByTestId("nav")).toHaveTextContent("/dashboard /projects /history");
    expect(screen.getByRole("link", { name: "Dashboard" })).toHaveAttribute("href", "/dashboard");
    fireEvent.click(screen.getByRole("button", { name: "Go back" }));
    expect(router.back).toHaveBeenCalledTimes(1);
  });
});
