// Keeps the folder rules of web/README.md true: the shared folders form layers (lib/ at the
// bottom), a feature imports shared folders and the shell's two public folders but never another
// feature, those two shell folders sit below the features, the rest of the shell above them, and
// only api/ talks to the backend. Inside meetings/ the folders form layers too (see its README).
import { readdirSync, readFileSync } from "node:fs";
import { join, relative, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const root = dirname(fileURLToPath(import.meta.url));
// What each shared folder may import besides itself: one direction, lib/ at the bottom.
const sharedLayers: Readonly<Record<string, readonly string[]>> = {
  lib: [],
  i18n: ["lib"],
  api: ["lib", "i18n"],
  ui: ["lib", "i18n"],
};
const features = new Set([
  "account",
  "admin",
  "annotation",
  "help",
  "meetings",
  "projects",
  "updates",
]);
// What a feature may use of the shell: the session and the page header's configuration.
const shellPublic = ["shell/session/", "shell/page/"];
const isShellPublic = (path: string) => shellPublic.some((prefix) => path.startsWith(prefix));
// The layers of meetings/, lowest first: a folder imports only folders of lower layers.
const meetingLayers: readonly (readonly string[])[] = [
  ["audio", "stream", "context"],
  ["recording"],
  ["setup"],
  ["create"],
  ["lifecycle", "review", "summary", "actions"],
  ["views"],
  ["workspace"],
];
const meetingLayer = new Map(
  meetingLayers.flatMap((names, layer) => names.map((name) => [name, layer] as const)),
);
const skipped = new Set(["node_modules", "out", ".next", "public", "assets-src", "scripts"]);

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return skipped.has(entry.name) ? [] : sourceFiles(path);
    return /\.(ts|tsx)$/.test(entry.name) && !entry.name.endsWith(".d.ts") ? [path] : [];
  });
}

const IMPORT =
  /(?:^|\n)\s*(?:import|export)\b[^"';]*?from\s*["']([^"']+)["']|import\(\s*["']([^"']+)["']\s*\)|vi\.mock\(\s*["']([^"']+)["']/g;

/** The imports of a file that point into this client, as paths relative to web/. */
function localImports(file: string): string[] {
  const text = readFileSync(file, "utf8");
  const targets: string[] = [];
  for (const match of text.matchAll(IMPORT)) {
    const specifier = match[1] ?? match[2] ?? match[3] ?? "";
    if (specifier.startsWith("@/")) targets.push(specifier.slice(2));
    else if (specifier.startsWith("."))
      targets.push(relative(root, resolve(dirname(file), specifier)));
  }
  return targets;
}

function topFolder(path: string): string {
  return path.split("/")[0] ?? "";
}

/** Why the meetings folder of `from` may not import that of `target`, or null when it may. */
function meetingRuleBroken(from: string, target: string): string | null {
  const source = from.split("/")[1] ?? "";
  const destination = target.split("/")[1] ?? "";
  if (source === destination) return null;
  const below = meetingLayer.get(destination);
  const at = meetingLayer.get(source);
  if (at === undefined || below === undefined) return "every meetings/ folder has its layer";
  return below < at ? null : `meetings/${source}/ imports only folders below it`;
}

/** Why `from` may not import `target`, or null when it may. */
function ruleBroken(from: string, target: string): string | null {
  const source = topFolder(from);
  const destination = topFolder(target);
  const layers = sharedLayers[source];
  if (layers !== undefined) {
    return source === destination || layers.includes(destination)
      ? null
      : `${source}/ imports only ${[source, ...layers].map((name) => `${name}/`).join(", ")}`;
  }
  if (isShellPublic(from)) {
    return destination in sharedLayers || isShellPublic(target)
      ? null
      : "shell/session and shell/page sit below the features: they import only shared folders";
  }
  if (source === "meetings" && destination === "meetings") return meetingRuleBroken(from, target);
  if (source === destination) return null;
  if (features.has(source)) {
    if (features.has(destination)) return "a feature never imports another feature";
    if (destination === "shell" && !isShellPublic(target)) {
      return "a feature uses only shell/session and shell/page of the shell";
    }
    if (destination === "app") return "a feature never imports a route";
  }
  if (source === "shell" && destination === "app") return "the shell never imports a route";
  return null;
}

const files = sourceFiles(root).map((file) => relative(root, file));

describe("import boundaries", () => {
  // Proves the rule table itself: each kind of edge is judged as the README says.
  it.each<[string, string, boolean]>([
    ["projects/ProjectsView.tsx", "ui/Button", true],
    ["projects/ProjectsView.tsx", "shell/session/AuthProvider", true],
    ["projects/ProjectsView.tsx", "shell/frame/texts", false],
    ["projects/ProjectsView.tsx", "updates/UpdateButton", false],
    ["updates/UpdatePrompt.tsx", "meetings/workspace/ActiveMeetingProvider", false],
    ["i18n/LanguageProvider.tsx", "lib/storage", true],
    ["lib/dates.ts", "i18n/languages", false],
    ["ui/Menu.tsx", "i18n/LanguageProvider", true],
    ["ui/Menu.tsx", "api/errors", false],
    ["api/rest.ts", "i18n/languages", true],
    ["i18n/languages.ts", "api/types", false],
    ["api/notifications.ts", "shell/notifications/texts", false],
    ["shell/page/useMainNavItems.ts", "shell/page/navTexts", true],
    ["shell/page/AppShellProvider.tsx", "shell/session/AuthProvider", true],
    ["shell/page/useMainNavItems.ts", "shell/frame/texts", false],
    ["shell/session/AuthProvider.tsx", "meetings/workspace/ActiveMeetingProvider", false],
    ["shell/providers/ProviderTree.tsx", "meetings/workspace/ActiveMeetingProvider", true],
    ["shell/frame/AppShell.tsx", "updates/UpdatePrompt", true],
    ["shell/frame/AppShell.tsx", "app/layout", false],
    ["meetings/recording/recorder.ts", "meetings/stream/ownerSocket", true],
    ["meetings/stream/ownerSocket.ts", "meetings/recording/errorCodes", false],
    ["meetings/stream/ownerSocket.ts", "meetings/audio/audioPath", false],
    ["meetings/stream/ownerSocket.ts", "meetings/stream/codedError", true],
    ["meetings/create/CreateMeetingDialog.tsx", "meetings/lifecycle/texts", false],
    ["meetings/lifecycle/ResumeMeetingDialog.tsx", "meetings/create/CreateMeetingSteps", true],
    ["meetings/create/useMeetingCreation.ts", "meetings/context/activeMeetingContext", true],
    ["meetings/create/useMeetingCreation.ts", "meetings/workspace/ActiveMeetingProvider", false],
    ["meetings/review/TranscriptPanel.tsx", "meetings/views/texts", false],
    ["meetings/review/TranscriptPanel.tsx", "meetings/summary/SummaryPanel", false],
    ["meetings/views/MeetingSession.tsx", "meetings/review/TranscriptPanel", true],
    ["meetings/views/MeetingView.tsx", "meetings/workspace/texts", false],
    ["meetings/workspace/MeetingLayer.tsx", "meetings/views/LazyMeetingView", true],
    ["meetings/notes/NoteList.tsx", "meetings/stream/rowDisplay", false],
    ["account/historyRules.ts", "i18n/eventTexts", true],
    ["shell/notifications/NotificationMenu.tsx", "i18n/eventTexts", true],
    ["account/historyRules.ts", "shell/notifications/NotificationMenu", false],
    ["account/profileRules.ts", "shell/session/accountErrors", true],
    ["help/HelpView.tsx", "account/texts", false],
  ])("%s → %s allowed: %s", (from, target, allowed) => {
    expect(ruleBroken(from, target) === null).toBe(allowed);
  });

  // Proves imports are found in both spellings, aliased and relative.
  it("reads a file's imports", () => {
    expect(localImports(join(root, "projects/ProjectsView.tsx"))).toEqual(
      expect.arrayContaining(["shell/session/AuthProvider", "projects/pageState"]),
    );
  });

  // Proves every import in the client keeps to the rules.
  it("holds for every source file", () => {
    expect(files.length).toBeGreaterThan(50);
    const broken = files.flatMap((file) =>
      localImports(join(root, file)).flatMap((target) => {
        const why = ruleBroken(file, target);
        return why === null ? [] : [`${file} → ${target}: ${why}`];
      }),
    );
    expect(broken).toEqual([]);
  });

  // Proves backend calls go through api/: nothing else loads axios or the API client.
  it("keeps the HTTP client inside api/", () => {
    const outside = files.filter((file) => {
      if (topFolder(file) === "api" || file === "boundaries.test.ts") return false;
      const text = readFileSync(join(root, file), "utf8");
      return /from\s+["']axios["']/.test(text) || /\bapiClient\b/.test(text);
    });
    expect(outside).toEqual([]);
  });
});
