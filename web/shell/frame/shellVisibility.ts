// Which pages get the full shell (header, sidebar, menus) and which are drawn alone.
import { isRecordingPath } from "@/lib/routes";

const STANDALONE_PATHS = new Set(["/privacy", "/release-notes", "/extension/authorize"]);

/** Whether a path is drawn without the full shell whoever is signed in. */
export function isStandalonePath(path: string): boolean {
  return (
    path.startsWith("/auth") ||
    STANDALONE_PATHS.has(path) ||
    path.startsWith("/presentations/share/") ||
    isRecordingPath(path)
  );
}

/** Whether the full shell is drawn for this user state and path. */
export function showsFullShell(signedIn: boolean, path: string): boolean {
  return signedIn && !isStandalonePath(path);
}

/** The three page trees, by path. */
export type ProviderTreeKind = "bare" | "language-only" | "full";

const BARE_PATHS = new Set([
  "/brevane/activate",
  "/brevane/privacy",
  "/brevane/auth/delete-account",
]);

/** Which providers a page gets: none for the sibling product, the language for the download page. */
export function providerTreeFor(path: string): ProviderTreeKind {
  if (BARE_PATHS.has(path)) return "bare";
  if (path === "/download") return "language-only";
  return "full";
}
