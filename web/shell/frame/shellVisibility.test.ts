import { describe, expect, it } from "vitest";
import { providerTreeFor, showsFullShell } from "./shellVisibility";

describe("showsFullShell", () => {
  // Proves which paths hide the shell for a signed-in user, and that signed-out users never get it.
  it.each<[string, boolean]>([
    ["/dashboard", true],
    ["/", true],
    ["/projects/detail", true],
    ["/master/users", true],
    ["/auth/login", false],
    ["/authorize-something", false],
    ["/privacy", false],
    ["/release-notes", false],
    ["/extension/authorize", false],
    ["/presentations/share/abc", false],
    ["/recordings/detail", false],
    ["/recordings/share/detail", false],
    ["/history", true],
  ])("signed in on %s → %s", (path, expected) => {
    expect(showsFullShell(true, path)).toBe(expected);
    expect(showsFullShell(false, path)).toBe(false);
  });
});

describe("providerTreeFor", () => {
  // Proves the sibling product's pages run bare, the download page with the language only.
  it.each<[string, string]>([
    ["/brevane/activate", "bare"],
    ["/brevane/privacy", "bare"],
    ["/brevane/auth/delete-account", "bare"],
    ["/download", "language-only"],
    ["/dashboard", "full"],
    ["/privacy", "full"],
  ])("%s → %s", (path, expected) => {
    expect(providerTreeFor(path)).toBe(expected);
  });
});
