import { describe, expect, it } from "vitest";
import {
  bottomNavItems,
  isNavItemActive,
  mainNavItems,
  mobileTabItems,
  navItemsKey,
  type NavItem,
  type NavLabels,
} from "./navigation";

const labels: NavLabels = {
  dashboard: "Dashboard",
  allProjects: "All Projects",
  history: "History",
  profile: "Profile",
  help: "Help",
  projects: "Projects",
  categories: "Categories",
};

function activeLabels(items: NavItem[], path: string, query = ""): string[] {
  return items.filter((item) => isNavItemActive(item, path, query)).map((item) => item.label);
}

describe("active navigation item", () => {
  // Proves each rule on the standard lists: dashboard for "/", prefixes for non-exact items,
  // exact items refusing queries and sub-paths, and alsoActiveFor.
  it.each<[string, NavItem[], string, string, string[]]>([
    ["root marks Dashboard", mainNavItems(labels), "/", "", ["Dashboard"]],
    [
      "dashboard with a query still marks Dashboard",
      mainNavItems(labels),
      "/dashboard",
      "x=1",
      ["Dashboard"],
    ],
    [
      "project detail marks All Projects",
      mainNavItems(labels),
      "/projects/detail",
      "id=7&tab=members",
      ["All Projects"],
    ],
    [
      "a sibling path with the same prefix is not a child",
      mainNavItems(labels),
      "/projectsx",
      "",
      [],
    ],
    ["history marks History", mainNavItems(labels), "/history", "", ["History"]],
    ["faq marks Help", bottomNavItems(labels), "/faq", "topic=mic-errors", ["Help"]],
    ["mobile: root marks Projects", mobileTabItems(labels), "/", "", ["Projects"]],
    [
      "mobile: history marks Profile through alsoActiveFor",
      mobileTabItems(labels),
      "/history",
      "",
      ["Profile"],
    ],
    ["mobile: exact item refuses a query", mobileTabItems(labels), "/profile", "tab=password", []],
    ["mobile: exact item refuses a sub-path", mobileTabItems(labels), "/profile/detail", "", []],
    ["mobile: categories", mobileTabItems(labels), "/categories", "", ["Categories"]],
  ])("%s", (_name, items, path, query, expected) => {
    expect(activeLabels(items, path, query)).toEqual(expected);
  });

  // Proves an item with a query matches only that exact path and query.
  it.each<[string, string, boolean]>([
    ["/projects/detail", "id=7&tab=settings", true],
    ["/projects/detail", "id=7&tab=members", false],
    ["/projects/detail", "id=7", false],
    ["/projects/other", "id=7&tab=settings", false],
  ])("query item on %s?%s → %s", (path, query, expected) => {
    const item: NavItem = { label: "Settings", href: "/projects/detail?id=7&tab=settings" };
    expect(isNavItemActive(item, path, query)).toBe(expected);
  });
});

describe("navItemsKey", () => {
  // Proves lists differing only in a compared field get different keys, and copies the same key.
  it("tracks href, label, icon, exact and alsoActiveFor", () => {
    const base: NavItem = { label: "A", href: "/a", icon: "list", alsoActiveFor: ["/b", "/c"] };
    expect(navItemsKey([{ ...base }])).toBe(navItemsKey([base]));
    const variants: NavItem[] = [
      { ...base, label: "B" },
      { ...base, href: "/z" },
      { ...base, icon: "help" },
      { ...base, exact: true },
      { ...base, alsoActiveFor: ["/b"] },
    ];
    for (const variant of variants) expect(navItemsKey([variant])).not.toBe(navItemsKey([base]));
  });
});
