"use client";

// The header configuration of the current page: pages declare it with `useShellConfig`.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from "react";
import { navItemsKey } from "./navigation";
import {
  completeShellConfig,
  defaultShellConfig,
  sameShellConfig,
  type ShellConfig,
} from "./shellConfig";

/** What `useAppShellContext` offers. */
export type AppShellContextValue = {
  /** The configuration the shell draws. */
  config: ShellConfig;
  /** Replaces the configuration whole (missing fields take the defaults); same values keep it. */
  setConfig(config: Partial<ShellConfig>): void;
  /** Returns to the defaults. */
  resetConfig(): void;
};

const AppShellContext = createContext<AppShellContextValue | null>(null);

/** Holds the header configuration for the shell and the page. */
export function AppShellProvider({ children }: { children: ReactNode }) {
  const [config, setConfigState] = useState<ShellConfig>(defaultShellConfig);

  const setConfig = useCallback((next: Partial<ShellConfig>) => {
    const complete = completeShellConfig(next);
    setConfigState((current) => (sameShellConfig(current, complete) ? current : complete));
  }, []);

  const resetConfig = useCallback(() => {
    setConfigState((current) =>
      sameShellConfig(current, defaultShellConfig) ? current : defaultShellConfig,
    );
  }, []);

  const value = useMemo(
    () => ({ config, setConfig, resetConfig }),
    [config, setConfig, resetConfig],
  );
  return <AppShellContext.Provider value={value}>{children}</AppShellContext.Provider>;
}

/** The shell configuration and its setters; only inside `AppShellProvider`. */
export function useAppShellContext(): AppShellContextValue {
  const value = useContext(AppShellContext);
  if (value === null) {
    throw new Error("useAppShellContext must be used within an AppShellProvider");
  }
  return value;
}

/**
 * Declares the current page's header: set on mount and whenever a field changes, reset when
 * the page unmounts.
 */
export function useShellConfig(config: Partial<ShellConfig>): void {
  const { setConfig, resetConfig } = useAppShellContext();
  const complete = completeShellConfig(config);
  const latest = useRef(complete);
  latest.current = complete;
  const key = JSON.stringify([
    complete.title,
    complete.subtitle,
    complete.backHref,
    complete.showBottomItems,
    navItemsKey(complete.navItems),
  ]);
  useEffect(() => setConfig(latest.current), [key, setConfig]);
  useEffect(() => resetConfig, [resetConfig]);
}
