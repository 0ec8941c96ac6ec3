// Grows and shrinks the toolbox window so that an open menu stays inside it. Resizes run one at
// a time in the order asked for; a step whose height has been superseded does nothing.

/**
 * Returns fit(height) for the window of a bar `barHeight` pixels high. `runtime` is the shell
 * runtime's promise (null where there is no shell); `barWidth()` reads the bar's current width.
 */
export function createWindowFitter({ runtime, barHeight, barWidth }) {
  let requestedHeight = barHeight;
  let latest = 0;
  let queue = Promise.resolve();

  async function resize(height, request) {
    const shell = await runtime;
    if (!shell || request !== latest) return;
    const win = shell.Window;
    const { x, y } = await win.Position();
    const area = height > barHeight ? await win.WorkArea() : null;
    if (request !== latest) return;
    // Growing keeps the whole window inside the work area of its display.
    const top = area ? Math.max(area.y, Math.min(y, area.y + area.height - height)) : y;
    await win.SetSize(barWidth(), height);
    const now = await win.Position();
    if (now.x !== x || now.y !== top) await win.SetPosition(x, top);
  }

  return function fit(height) {
    if (height === requestedHeight) return;
    requestedHeight = height;
    const request = ++latest;
    queue = queue
      .then(() => resize(height, request))
      .catch((error) => console.error("Could not resize drawing tools", error));
  };
}
