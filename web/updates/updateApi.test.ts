import { describe, expect, it, vi } from "vitest";
import { callUpdateApi } from "./updateApi";

function reply(status: number, body: unknown): Response {
  return new Response(typeof body === "string" ? body : JSON.stringify(body), { status });
}

describe("local update API client", () => {
  // Proves each call is a POST with the desktop marker to the operation's path, and parses the state.
  it("posts with the marker header and parses the state reply", async () => {
    const send = vi.fn(async () =>
      reply(200, {
        busy: false,
        ready: { version: "1.1.0", notes: "n", mandatory: true },
        version: "1.0.9",
      }),
    );
    const state = await callUpdateApi("check", send as unknown as typeof fetch);
    expect(send).toHaveBeenCalledWith("/desktop-api/update/check", {
      method: "POST",
      headers: { "X-Tavrel-Desktop": "1" },
    });
    expect(state).toEqual({
      busy: false,
      ready: { version: "1.1.0", notes: "n", mandatory: true },
      version: "1.0.9",
      packageManaged: false,
    });
  });

  // Proves failures carry the operation and status, as the callers report them.
  it.each<[string, "state" | "check" | "restart", number]>([
    ["updater off", "check", 503],
    ["check failed", "check", 502],
    ["no update", "restart", 409],
  ])("%s fails with update_<op>_<status>", async (_name, operation, status) => {
    const send = vi.fn(async () => reply(status, "x\n"));
    await expect(callUpdateApi(operation, send as unknown as typeof fetch)).rejects.toThrow(
      `update_${operation}_${status}`,
    );
  });

  // Proves only a JSON true marks a package-managed installation.
  it.each<[unknown, boolean]>([
    [true, true],
    ["true", false],
    [1, false],
    [undefined, false],
  ])("reads packageManaged %j as %j", async (value, expected) => {
    const send = vi.fn(async () =>
      reply(200, { busy: false, ready: null, version: "1.0.9", packageManaged: value }),
    );
    expect((await callUpdateApi("state", send as unknown as typeof fetch)).packageManaged).toBe(
      expected,
    );
  });

  // Proves a release with an empty version or a string "true" for mandatory is not taken as given.
  it.each<[string, unknown, unknown]>([
    ["empty version", { version: "", notes: "", mandatory: false }, null],
    [
      "string mandatory",
      { version: "1.2.0", mandatory: "true" },
      { version: "1.2.0", notes: "", mandatory: false },
    ],
  ])("reads %s defensively", async (_name, ready, expected) => {
    const send = vi.fn(async () => reply(200, { busy: false, ready, version: "1.0.9" }));
    expect((await callUpdateApi("state", send as unknown as typeof fetch)).ready).toEqual(expected);
  });
});
