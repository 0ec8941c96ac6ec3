// Opens the annotation pages side by side in one browser context, as the host lays them out,
// with the check page listening on the channel so tests can read every message.

export const OVERLAY_SIZE = { width: 1280, height: 720 };
// Tall enough to hold an open menu: without the shell the window cannot grow by itself.
export const TOOLBOX_SIZE = { width: 507, height: 260 };

/** Opens check, overlay and toolbox pages; resolves to them and a close function. */
export async function openPages(
  context,
  origin,
  { lang = "en", beforeOverlay, beforeToolbox } = {},
) {
  const spy = await context.newPage();
  await spy.goto(`${origin}/desktop-annotation/check.html`);
  const overlay = await context.newPage();
  await overlay.setViewportSize(OVERLAY_SIZE);
  if (beforeOverlay) await beforeOverlay(overlay);
  await overlay.goto(`${origin}/desktop-annotation/overlay.html`);
  const toolbox = await context.newPage();
  await toolbox.setViewportSize(TOOLBOX_SIZE);
  if (beforeToolbox) await beforeToolbox(toolbox);
  const query = lang === null ? "" : `?lang=${lang}`;
  await toolbox.goto(`${origin}/desktop-annotation/toolbox.html${query}`);
  await waitForMessage(spy, (message) => message.t === "style");
  return {
    spy,
    overlay,
    toolbox,
    async close() {
      for (const page of [toolbox, overlay, spy]) await page.close();
    },
  };
}

/** Every channel message the check page has logged so far, oldest first. */
export async function messages(spy) {
  const log = await spy.locator("#log").textContent();
  return log
    .split("\n")
    .filter((line) => line.startsWith("bus: "))
    .map((line) => JSON.parse(line.slice(5)));
}

/** Waits until the check page has logged a message that satisfies `predicate`; returns it. */
export async function waitForMessage(spy, predicate, { after = 0, timeout = 10000 } = {}) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    const found = (await messages(spy)).slice(after).find(predicate);
    if (found) return found;
    await spy.waitForTimeout(25);
  }
  throw new Error(`no such message; seen: ${JSON.stringify((await messages(spy)).slice(after))}`);
}

/** RGBA of the overlay canvas at a CSS pixel. */
export function pixel(overlay, [x, y]) {
  return overlay.evaluate(
    ([x, y]) => {
      const canvas = document.getElementById("board");
      const dpr = window.devicePixelRatio || 1;
      const data = canvas
        .getContext("2d")
        .getImageData(Math.floor(x * dpr), Math.floor(y * dpr), 1, 1).data;
      return [...data];
    },
    [x, y],
  );
}

/** Drags the mouse over the overlay along the given CSS pixel points. */
export async function drag(overlay, points) {
  // Pointer moves to a page behind others wait for frames it does not draw.
  await overlay.bringToFront();
  const [first, ...rest] = points;
  await overlay.mouse.move(...first);
  await overlay.mouse.down();
  for (const point of rest) await overlay.mouse.move(...point, { steps: 8 });
  await overlay.mouse.up();
}

/** Clicks a toolbox button and waits until its `on` state is `on`. */
export async function pressAndWait(toolbox, selector, waitFor = selector) {
  await toolbox.bringToFront();
  await toolbox.click(selector);
  await toolbox.locator(`${waitFor}.on`).waitFor();
}
