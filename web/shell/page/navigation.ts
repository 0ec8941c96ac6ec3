// Navigation items of the sidebar and the compact tab row, and which one is active.

/** Icon names the sidebar knows how to draw. */
export type NavIconName =
  | "dashboard"
  | "projects"
  | "categories"
  | "history"
  | "profile"
  | "help"
  | "admin"
  | "settings"
  | "users"
  | "list"
  | "documents";

/** One entry of the sidebar or the tab row. */
export type NavItem = {
  /** Text shown for the entry. */
  readonly label: string;
  /** Target path, possibly with a query. */
  readonly href: string;
  /** Icon drawn before the label. */
  readonly icon?: NavIconName;
  /** Active only on exactly this path and without a query. */
  readonly exact?: boolean;
  /** Further paths on which the entry counts as active. */
  readonly alsoActiveFor?: readonly string[];
};

/** The labels the standard item lists need, in the current language. */
export type NavLabels = {
  dashboard: string;
  allProjects: string;
  history: string;
  profile: string;
  help: string;
  projects: string;
  categories: string;
};

/** The sidebar's main entries. */
export function mainNavItems(labels: NavLabels): NavItem[] {
  return [
    { label: labels.dashboard, href: "/dashboard", icon: "dashboard" },
    { label: labels.allProjects, href: "/projects", icon: "projects" },
    { label: labels.history, href: "/history", icon: "history" },
  ];
}

/** The entries at the end of the sidebar and in the user menu. */
export function bottomNavItems(labels: NavLabels): NavItem[] {
  return [
    { label: labels.profile, href: "/profile", icon: "profile" },
    { label: labels.help, href: "/faq", icon: "help" },
  ];
}

/** The compact tab row of narrow windows. */
export function mobileTabItems(labels: NavLabels): NavItem[] {
  return [
    { label: labels.projects, href: "/dashboard", icon: "projects", exact: true },
    { label: labels.categories, href: "/categories", icon: "categories", exact: true },
    {
      label: labels.profile,
      href: "/profile",
      icon: "profile",
      exact: true,
      alsoActiveFor: ["/history"],
    },
  ];
}

/**
 * Whether `item` is the active entry for the current path and query (the query without "?",
 * "" when there is none).
 */
export function isNavItemActive(item: NavItem, path: string, query: string): boolean {
  if (item.alsoActiveFor?.includes(path)) return true;
  const queryStart = item.href.indexOf("?");
  if (queryStart >= 0) {
    return path === item.href.slice(0, queryStart) && query === item.href.slice(queryStart + 1);
  }
  const isDashboard = item.href === "/dashboard";
  if (item.exact) return query === "" && (path === item.href || (isDashboard && path === "/"));
  if (isDashboard) return path === "/" || path === "/dashboard";
  return path === item.href || path.startsWith(`${item.href}/`);
}

/** The key by which two item lists count as equal (href, label, icon, exact, alsoActiveFor). */
export function navItemsKey(items: readonly NavItem[]): string {
  return JSON.stringify(
    items.map((item) => [
      item.href,
      item.label,
      item.icon ?? "",
      item.exact === true,
      (item.alsoActiveFor ?? []).join(","),
    ]),
  );
}
