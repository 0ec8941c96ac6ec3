// Client of the desktop host's local update API. Every call is a POST with the desktop marker
// header and no body; a reply that is not a success fails with "update_<operation>_<status>".

/** A release that the host has downloaded, verified and staged. */
export type UpdateRelease = {
  /** The release's version, without a leading "v". */
  readonly version: string;
  /** Release notes from the manifest; may be empty. */
  readonly notes: string;
  /** A mandatory release cannot be postponed and restarts by itself. */
  readonly mandatory: boolean;
};

/** The host's state reply. */
export type UpdateState = {
  /** A check or download was already running when this "check" arrived. */
  readonly busy: boolean;
  /** The release ready to install, or null. */
  readonly ready: UpdateRelease | null;
  /** The running version. */
  readonly version: string;
  /** The system's package manager updates this installation: the host never checks. */
  readonly packageManaged: boolean;
};

/** The operations of the local update API. */
export type UpdateOperation = "state" | "check" | "restart";

/** Name of the shell event (and of the window event) that announces a ready release. */
export const updateReadyEvent = "updater:update-ready";

const apiPrefix = "/desktop-api/update/";

function asRelease(value: unknown): UpdateRelease | null {
  if (typeof value !== "object" || value === null) return null;
  const record = value as Record<string, unknown>;
  if (typeof record.version !== "string" || record.version === "") return null;
  return {
    version: record.version,
    notes: typeof record.notes === "string" ? record.notes : "",
    mandatory: record.mandatory === true,
  };
}

/** Reads a state reply; fields of the wrong type count as absent. */
export function parseUpdateState(body: unknown): UpdateState {
  const record = typeof body === "object" && body !== null ? (body as Record<string, unknown>) : {};
  return {
    busy: record.busy === true,
    ready: asRelease(record.ready),
    version: typeof record.version === "string" ? record.version : "",
    packageManaged: record.packageManaged === true,
  };
}

/** Calls one operation of the local update API and resolves to the host's state reply. */
export async function callUpdateApi(
  operation: UpdateOperation,
  send: typeof fetch = fetch,
): Promise<UpdateState> {
  const response = await send(apiPrefix + operation, {
    method: "POST",
    headers: { "X-Tavrel-Desktop": "1" },
  });
  if (!response.ok) throw new Error(`update_${operation}_${response.status}`);
  return parseUpdateState(await response.json());
}
