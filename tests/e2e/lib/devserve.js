// Starts the loopback harness (tools/devserve) on a free port for one test file.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";

const binary =
  process.env.TAVREL_DEVSERVE ??
  new URL("../../../build/bin/tavrel-devserve", import.meta.url).pathname;

/** Starts devserve; resolves to { origin, stop } once it listens. */
export async function startDevserve({ screens = 1 } = {}) {
  const child = spawn(binary, ["--listen", "127.0.0.1:0", "--screens", String(screens)], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = createInterface({ input: child.stdout });
  const origin = await new Promise((resolve, reject) => {
    child.once("exit", (code) =>
      reject(new Error(`devserve exited with ${code} before listening`)),
    );
    lines.once("line", (line) => {
      const match = /listening on (http:\/\/\S+)/.exec(line);
      if (match) resolve(match[1]);
      else reject(new Error(`unexpected first line from devserve: ${line}`));
    });
  });
  lines.on("line", () => {});
  return {
    origin,
    async stop() {
      if (child.exitCode !== null) return;
      child.kill("SIGTERM");
      await once(child, "exit");
    },
  };
}
