// The page header's configuration, which the current page declares and the shell draws.
import { navItemsKey, type NavItem } from "./navigation";

/** What the current page asks the shell to draw. */
export type ShellConfig = {
  /** Header title; empty shows the product's name. */
  readonly title: string;
  /** Line under the title. */
  readonly subtitle: string;
  /** Target of the header's back arrow; empty shows none. */
  readonly backHref: string;
  /** Sidebar entries; the sidebar is drawn only when there are some. */
  readonly navItems: readonly NavItem[];
  /** Whether the sidebar ends with Profile, Help and Sign out. */
  readonly showBottomItems: boolean;
};

/** The configuration of a page that declares nothing. */
export const defaultShellConfig: ShellConfig = {
  title: "",
  subtitle: "",
  backHref: "",
  navItems: [],
  showBottomItems: true,
};

/** A full configuration from the fields a page gives; missing fields take the defaults. */
export function completeShellConfig(partial: Partial<ShellConfig>): ShellConfig {
  return { ...defaultShellConfig, ...partial };
}

/** Whether two configurations draw the same (navigation items compare by their key fields). */
export function sameShellConfig(a: ShellConfig, b: ShellConfig): boolean {
  return (
    a.title === b.title &&
    a.subtitle === b.subtitle &&
    a.backHref === b.backHref &&
    a.showBottomItems === b.showBottomItems &&
    navItemsKey(a.navItems) === navItemsKey(b.navItems)
  );
}
