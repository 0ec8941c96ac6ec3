import { describe, expect, it } from "vitest";
import { chooseTab, type TabChoice } from "./tabs";

describe("chooseTab", () => {
  // Proves a missing tab and "subprojects" inside a sub-project are rewritten to "meetings",
  // known tabs are kept, and anything else shows "meetings" without rewriting the address.
  it.each<[string, string | null, boolean, TabChoice]>([
    ["no parameter", null, false, { tab: "meetings", rewrite: true }],
    ["empty parameter", "", false, { tab: "meetings", rewrite: true }],
    ["members", "members", false, { tab: "members", rewrite: false }],
    ["settings in a sub-project", "settings", true, { tab: "settings", rewrite: false }],
    ["subprojects in a sub-project", "subprojects", true, { tab: "meetings", rewrite: true }],
    ["subprojects at the top level", "subprojects", false, { tab: "meetings", rewrite: false }],
    ["an unknown value", "banana", false, { tab: "meetings", rewrite: false }],
    ["a differently cased tab", "Members", false, { tab: "meetings", rewrite: false }],
  ])("%s", (_name, param, sub, expected) => {
    expect(chooseTab(param, sub)).toEqual(expected);
  });
});
