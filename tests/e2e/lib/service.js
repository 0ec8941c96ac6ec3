// Starts the real local service (tavrel-service) for one test file, with a temporary data folder
// on free loopback ports and an administrator seeded, and lets a browser context's calls to the
// build's API origin reach it.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

const binary =
  process.env.TAVREL_SERVICE ??
  new URL("../../../build/bin/tavrel-service", import.meta.url).pathname;

export const ADMIN = { email: "admin@test.local", password: "admin-password-1" };

/** Runs the binary on `data` with free ports; resolves to { child, origins: { api, stream } }. */
async function launch(data) {
  const child = spawn(
    binary,
    [
      "--data",
      data,
      "--api",
      "127.0.0.1:0",
      "--stream",
      "127.0.0.1:0",
      "--seed-user",
      `${ADMIN.email}:${ADMIN.password}`,
      // Lets tests store long transcripts without speaking them.
      "--allow-transcript-seeding",
      // A test of the end for lack of new transcript sets it to seconds, not minutes.
      ...(process.env.TAVREL_TRANSCRIPT_INACTIVITY
        ? ["--transcript-inactivity", process.env.TAVREL_TRANSCRIPT_INACTIVITY]
        : []),
    ],
    { stdio: ["ignore", "pipe", "inherit"] },
  );
  const lines = createInterface({ input: child.stdout });
  const origins = await new Promise((resolve, reject) => {
    const found = {};
    child.once("exit", (code) => reject(new Error(`tavrel-service exited with ${code}`)));
    lines.on("line", (line) => {
      const api = /^api listening on (\S+)/.exec(line);
      const stream = /^stream listening on (\S+)/.exec(line);
      if (api) found.api = api[1];
      if (stream) found.stream = stream[1];
      if (found.api && found.stream) resolve(found);
    });
  });
  return { child, origins };
}

/**
 * Starts the service; resolves to { apiOrigin, streamOrigin, call, newUser, tokenFor, restart,
 * stop }. The origins change when it restarts.
 */
export async function startService() {
  const data = await mkdtemp(join(tmpdir(), "tavrel-service-"));
  let { child, origins } = await launch(data);

  /** One JSON call to the API; resolves to { status, body }. */
  async function call(method, path, body, token) {
    const response = await fetch(`${origins.api}${path}`, {
      method,
      headers: {
        ...(body === undefined ? {} : { "Content-Type": "application/json" }),
        ...(token ? { Authorization: `Bearer ${token}` } : {}),
      },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    return { status: response.status, body: text ? JSON.parse(text) : null };
  }

  /** Registers an account, has the administrator enable it, and returns its sign-in. */
  async function newUser(email, name, password) {
    const registered = await call("POST", "/api/v1/auth/register", { email, name, password });
    if (registered.status !== 201) throw new Error(`register ${email}: ${registered.status}`);
    const admin = await call("POST", "/api/v1/auth/login", ADMIN);
    const enabled = await call(
      "PATCH",
      `/api/v1/master/users/${registered.body.id}/status`,
      { enabled: true },
      admin.body.access_token,
    );
    if (enabled.status !== 200) throw new Error(`enable ${email}: ${enabled.status}`);
    return { id: registered.body.id, email, name, password };
  }

  /** A fresh access token of `user` ({ email, password }). */
  async function tokenFor(user) {
    const signedIn = await call("POST", "/api/v1/auth/login", user);
    if (signedIn.status !== 200) throw new Error(`sign in ${user.email}: ${signedIn.status}`);
    return signedIn.body.access_token;
  }

  return {
    get apiOrigin() {
      return origins.api;
    },
    get streamOrigin() {
      return origins.stream;
    },
    call,
    newUser,
    tokenFor,
    /** Kills the service as a crash would and starts it again on the same data. */
    async restart() {
      child.kill("SIGKILL");
      await once(child, "exit");
      ({ child, origins } = await launch(data));
    },
    async stop() {
      if (child.exitCode === null) {
        child.kill("SIGTERM");
        await once(child, "exit");
      }
      await rm(data, { recursive: true, force: true });
    },
  };
}

/**
 * Sends a browser context's requests for `buildOrigin` (the API origin the site was built with)
 * to the running service, unchanged but for the address; `seen` (optional) is called with each
 * request before it is forwarded.
 */
export async function routeToService(context, buildOrigin, service, seen = () => {}) {
  await context.route(`${buildOrigin}/**`, async (route) => {
    const request = route.request();
    await seen(request);
    const url = service.apiOrigin + request.url().slice(buildOrigin.length);
    let response;
    try {
      response = await route.fetch({ url });
    } catch {
      // The service is down (say, restarting): the page sees what it would see then.
      await route.abort("connectionrefused");
      return;
    }
    await route.fulfill({ response });
  });
}
