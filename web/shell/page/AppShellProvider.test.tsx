import { act, render, renderHook, screen } from "@testing-library/react";
import { useState, type ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AppShellProvider, useAppShellContext, useShellConfig } from "./AppShellProvider";
import type { ShellConfig } from "./shellConfig";

function ConfigProbe() {
  const { config } = useAppShellContext();
  return <output>{JSON.stringify([config.title, config.backHref, config.navItems.length])}</output>;
}

function Page({ config }: { config: Partial<ShellConfig> }) {
  useShellConfig(config);
  return null;
}

function Harness({ initial }: { initial: Partial<ShellConfig> | null }) {
  const [config, setConfig] = useState(initial);
  return (
    <AppShellProvider>
      <ConfigProbe />
      {config ? <Page config={config} /> : null}
      <button type="button" onClick={() => setConfig(null)}>
        leave
      </button>
      <button type="button" onClick={() => setConfig({ title: "Renamed" })}>
        rename
      </button>
    </AppShellProvider>
  );
}

const wrapper = ({ children }: { children: ReactNode }) => (
  <AppShellProvider>{children}</AppShellProvider>
);

describe("AppShellProvider", () => {
  afterEach(() => vi.restoreAllMocks());

  // Proves a page's configuration is set on mount, follows changes and is reset on unmount.
  it("follows the page's declaration", () => {
    render(
      <Harness
        initial={{
          title: "Projects",
          backHref: "/dashboard",
          navItems: [{ label: "A", href: "/a" }],
        }}
      />,
    );
    expect(screen.getByRole("status")).toHaveTextContent('["Projects","/dashboard",1]');
    act(() => screen.getByText("rename").click());
    expect(screen.getByRole("status")).toHaveTextContent('["Renamed","",0]');
    act(() => screen.getByText("leave").click());
    expect(screen.getByRole("status")).toHaveTextContent('["","",0]');
  });

  // Proves setConfig keeps the current object for equal values and replaces it whole otherwise.
  it("keeps the object when nothing changed", () => {
    const { result } = renderHook(() => useAppShellContext(), { wrapper });
    act(() =>
      result.current.setConfig({
        title: "T",
        navItems: [{ label: "A", href: "/a", alsoActiveFor: ["/b"] }],
      }),
    );
    const first = result.current.config;
    act(() =>
      result.current.setConfig({
        title: "T",
        navItems: [{ label: "A", href: "/a", alsoActiveFor: ["/b"] }],
      }),
    );
    expect(result.current.config).toBe(first);
    act(() => result.current.setConfig({ subtitle: "S" }));
    expect(result.current.config).toMatchObject({
      title: "",
      subtitle: "S",
      navItems: [],
      showBottomItems: true,
    });
    act(() => result.current.resetConfig());
    const reset = result.current.config;
    act(() => result.current.resetConfig());
    expect(result.current.config).toBe(reset);
  });

  // Proves the context refuses to run outside its provider, with the fixed message.
  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => renderHook(() => useAppShellContext())).toThrow(
      "useAppShellContext must be used within an AppShellProvider",
    );
  });
});
