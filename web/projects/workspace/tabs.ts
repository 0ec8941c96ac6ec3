// The workspace's tabs: which ones exist, which one an address opens.

/** The tabs this client offers, in the order the tab bar shows them. */
export const workspaceTabs = ["meetings", "documents", "members", "settings"] as const;

/** One tab. */
export type WorkspaceTab = (typeof workspaceTabs)[number];

/** The tab an address opens, and whether the address must be rewritten to name it. */
export type TabChoice = { tab: WorkspaceTab; rewrite: boolean };

/**
 * The tab named by the "tab" parameter. A missing parameter, and "subprojects" in a sub-project,
 * are rewritten to "meetings"; any other value this client does not offer shows "meetings" as is.
 */
export function chooseTab(param: string | null, isSubproject: boolean): TabChoice {
  if (param === null || param === "" || (param === "subprojects" && isSubproject)) {
    return { tab: "meetings", rewrite: true };
  }
  const known = (workspaceTabs as readonly string[]).includes(param);
  return { tab: known ? (param as WorkspaceTab) : "meetings", rewrite: false };
}
