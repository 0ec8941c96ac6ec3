// Build settings of the web client. Every value is fixed when the site is built: Next inlines
// each `process.env.NEXT_PUBLIC_*` reference below, so they must stay written out in full.

/** The raw variables a build may set; every one is optional. */
export type BuildEnv = {
  /** Origin of the service's REST backend. */
  NEXT_PUBLIC_API_ORIGIN?: string;
  /** Origin of the speech server (HTTP form; WebSocket addresses are derived from it). */
  NEXT_PUBLIC_STREAM_ORIGIN?: string;
  /** Public address of the web client, used for links that are copied or shared. */
  NEXT_PUBLIC_WEB_ORIGIN?: string;
  /** Version reported to the backend and shown in release notes. */
  NEXT_PUBLIC_CLIENT_VERSION?: string;
  /** "0" or "false" builds the public web site; anything else the desktop program's site. */
  NEXT_PUBLIC_TAVREL_DESKTOP?: string;
  /** Download address of the Windows app; empty disables its button. */
  NEXT_PUBLIC_DOWNLOAD_WINDOWS_URL?: string;
  /** Download address of the macOS app; empty disables its button. */
  NEXT_PUBLIC_DOWNLOAD_MACOS_URL?: string;
};

/** The settings the client reads, with defaults applied and origins normalised. */
export type BuildSettings = {
  /** Origin of the REST backend, without a trailing slash. */
  readonly apiOrigin: string;
  /** Origin of the speech server, without a trailing slash. */
  readonly streamOrigin: string;
  /** Public web origin, without a trailing slash. */
  readonly publicWebOrigin: string;
  /** The client's version, for example "1.0.9". */
  readonly clientVersion: string;
  /** Whether this build is the one the desktop host serves. */
  readonly isDesktopApp: boolean;
  /** Download address of the Windows app, or "" when there is none. */
  readonly downloadWindowsUrl: string;
  /** Download address of the macOS app, or "" when there is none. */
  readonly downloadMacosUrl: string;
};

/** Values used for any variable that is unset or blank. */
export const buildDefaults = {
  apiOrigin: "https://api.tavrel.app",
  streamOrigin: "https://stream.tavrel.app",
  publicWebOrigin: "https://tavrel.app",
  clientVersion: "1.0.9",
  isDesktopApp: true,
  downloadWindowsUrl: "",
  downloadMacosUrl: "",
} as const satisfies BuildSettings;

function textOr(value: string | undefined, fallback: string): string {
  const trimmed = value?.trim() ?? "";
  return trimmed === "" ? fallback : trimmed;
}

/** Removes every trailing "/" so that paths can be appended with a single slash. */
export function withoutTrailingSlashes(address: string): string {
  return address.replace(/\/+$/, "");
}

function originOr(value: string | undefined, fallback: string): string {
  return withoutTrailingSlashes(textOr(value, fallback));
}

// The desktop build is the default so that a plain `npm run build` yields the tree the host embeds.
function desktopFlag(value: string | undefined): boolean {
  const flag = value?.trim().toLowerCase() ?? "";
  if (flag === "") return buildDefaults.isDesktopApp;
  return flag !== "0" && flag !== "false" && flag !== "no";
}

/** Turns the raw variables into settings; exported for tests, pages use `buildSettings`. */
export function readBuildSettings(env: BuildEnv): BuildSettings {
  return {
    apiOrigin: originOr(env.NEXT_PUBLIC_API_ORIGIN, buildDefaults.apiOrigin),
    streamOrigin: originOr(env.NEXT_PUBLIC_STREAM_ORIGIN, buildDefaults.streamOrigin),
    publicWebOrigin: originOr(env.NEXT_PUBLIC_WEB_ORIGIN, buildDefaults.publicWebOrigin),
    clientVersion: textOr(env.NEXT_PUBLIC_CLIENT_VERSION, buildDefaults.clientVersion),
    isDesktopApp: desktopFlag(env.NEXT_PUBLIC_TAVREL_DESKTOP),
    downloadWindowsUrl: textOr(env.NEXT_PUBLIC_DOWNLOAD_WINDOWS_URL, ""),
    downloadMacosUrl: textOr(env.NEXT_PUBLIC_DOWNLOAD_MACOS_URL, ""),
  };
}

/** The settings of this build. */
export const buildSettings: BuildSettings = readBuildSettings({
  NEXT_PUBLIC_API_ORIGIN: process.env.NEXT_PUBLIC_API_ORIGIN,
  NEXT_PUBLIC_STREAM_ORIGIN: process.env.NEXT_PUBLIC_STREAM_ORIGIN,
  NEXT_PUBLIC_WEB_ORIGIN: process.env.NEXT_PUBLIC_WEB_ORIGIN,
  NEXT_PUBLIC_CLIENT_VERSION: process.env.NEXT_PUBLIC_CLIENT_VERSION,
  NEXT_PUBLIC_TAVREL_DESKTOP: process.env.NEXT_PUBLIC_TAVREL_DESKTOP,
  NEXT_PUBLIC_DOWNLOAD_WINDOWS_URL: process.env.NEXT_PUBLIC_DOWNLOAD_WINDOWS_URL,
  NEXT_PUBLIC_DOWNLOAD_MACOS_URL: process.env.NEXT_PUBLIC_DOWNLOAD_MACOS_URL,
});

/** Whether the client runs inside the desktop program (fixed at build time). */
export const isDesktopApp: boolean = buildSettings.isDesktopApp;
