// The overlay and the toolbox in headless Chromium, sharing the annotation channel: what the
// toolbox chooses is what the overlay paints, and the overlay's undo state and keys come back.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openAnnotationApi } from "./lib/annotation-api.js";
import {
  drag,
  messages,
  OVERLAY_SIZE,
  openPages,
  pixel,
  pressAndWait,
  waitForMessage,
} from "./lib/annotation-pages.js";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

let server;
let browser;
let api;

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser();
  api = await openAnnotationApi(browser.context, server.origin);
  console.log(`annotation API: ${api}`);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const RED = [255, 59, 48];
const isEmpty = (rgba) => rgba[3] === 0;
const isOpaque = (rgba, rgb) =>
  rgba[3] > 200 && rgb.every((value, i) => Math.abs(rgba[i] - value) < 40);

async function clearBoard({ toolbox, overlay }, probes) {
  await toolbox.bringToFront();
  await toolbox.click("#clear");
  await overlay.waitForFunction((probes) => {
    const context = document.getElementById("board").getContext("2d");
    return probes.every(([x, y]) => context.getImageData(x, y, 1, 1).data[3] === 0);
  }, probes);
}

async function chooseShape(toolbox, tool) {
  await toolbox.bringToFront();
  await toolbox.click("#shapes");
  await pressAndWait(toolbox, `#shapes-menu [data-tool="${tool}"]`, "#shapes");
}

test("every drawing tool paints its shape in the chosen style", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    // 720 px high: the medium width is 4.3 px, the highlighter's 17.3 px; the arrow head is 17.3 px.
    const cases = [
      {
        tool: "pen",
        drag: [
          [200, 200],
          [400, 200],
        ],
        painted: [[300, 200]],
        empty: [[300, 207]],
      },
      {
        tool: "highlighter",
        drag: [
          [200, 200],
          [400, 200],
        ],
        translucent: [
          [300, 200],
          [300, 207],
        ],
        empty: [[300, 212]],
      },
      {
        tool: "line",
        drag: [
          [200, 200],
          [400, 200],
        ],
        painted: [[300, 200]],
        empty: [[392, 196]],
      },
      {
        tool: "arrow",
        drag: [
          [200, 200],
          [400, 200],
        ],
        painted: [
          [300, 200],
          [392, 196],
          [392, 204],
        ],
      },
      {
        tool: "rect",
        drag: [
          [200, 200],
          [400, 300],
        ],
        painted: [
          [300, 200],
          [400, 250],
        ],
        empty: [[300, 250]],
      },
      {
        tool: "ellipse",
        drag: [
          [200, 200],
          [400, 300],
        ],
        painted: [
          [300, 200],
          [200, 250],
        ],
        empty: [
          [300, 250],
          [206, 206],
        ],
      },
    ];
    for (const { tool, drag: path, painted = [], translucent = [], empty = [] } of cases) {
      if (["line", "arrow", "rect", "ellipse"].includes(tool)) await chooseShape(toolbox, tool);
      else await pressAndWait(toolbox, `#bar [data-tool="${tool}"]`);
      await waitForMessage(spy, (m) => m.t === "style" && m.tool === tool);
      const before = (await messages(spy)).length;
      await drag(overlay, path);
      await waitForMessage(spy, (m) => m.t === "history" && m.canUndo, { after: before });
      for (const probe of painted)
        assert.ok(isOpaque(await pixel(overlay, probe), RED), `${tool} paints ${probe}`);
      for (const probe of translucent) {
        const [r, , , alpha] = await pixel(overlay, probe);
        assert.ok(
          r > 200 && alpha > 70 && alpha < 110,
          `${tool} is 35 % opaque at ${probe}: ${alpha}`,
        );
      }
      for (const probe of empty)
        assert.ok(isEmpty(await pixel(overlay, probe)), `${tool} leaves ${probe} empty`);
      await clearBoard(pages, [...painted, ...translucent]);
    }
  } finally {
    await pages.close();
  }
});

test("colour and width choices reach the overlay; a click draws a pen dot but no shape", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    await pressAndWait(toolbox, '#bar [data-tool="pen"]');
    await toolbox.click("#color");
    await toolbox.click('#color-menu [data-color="#0a84ff"]');
    await toolbox.click("#width");
    await toolbox.click('#width-menu [data-width="0.012"]');
    await waitForMessage(spy, (m) => m.t === "style" && m.color === "#0a84ff" && m.width === 0.012);
    await drag(overlay, [
      [100, 100],
      [300, 100],
    ]);
    await waitForMessage(spy, (m) => m.t === "history" && m.canUndo);
    // Thick is 0.012 × 720 = 8.6 px: 3.5 px off the middle is still inside the stroke.
    assert.ok(isOpaque(await pixel(overlay, [200, 103]), [10, 132, 255]));

    await chooseShape(toolbox, "rect");
    const before = (await messages(spy)).length;
    await overlay.mouse.click(500, 500);
    await pressAndWait(toolbox, '#bar [data-tool="pen"]');
    await drag(overlay, [
      [600, 600],
      [650, 600],
    ]);
    await waitForMessage(spy, (m) => m.t === "history", { after: before });
    const histories = (await messages(spy)).slice(before).filter((m) => m.t === "history");
    assert.equal(histories.length, 1, "only the pen stroke was committed");
    assert.ok(isEmpty(await pixel(overlay, [500, 500])));

    // A click with the pen is a stroke of two equal points, shown as a dot.
    const beforeClick = (await messages(spy)).length;
    await overlay.mouse.click(700, 500);
    await waitForMessage(spy, (m) => m.t === "history", { after: beforeClick });
    assert.ok(
      isOpaque(await pixel(overlay, [700, 500]), [10, 132, 255]),
      "the pen click left a dot",
    );
  } finally {
    await pages.close();
  }
});

test("a stroke ends with its gesture: buttonless moves do not extend it, a lost capture drops it", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  const cases = [
    {
      // the release went elsewhere: the pointer comes back with no button held
      name: "missed release",
      interrupt: () =>
        overlay.evaluate(() =>
          document.getElementById("board").dispatchEvent(
            new PointerEvent("pointermove", {
              pointerId: window.lastPointerId,
              clientX: 300,
              clientY: 650,
              buttons: 0,
              bubbles: true,
            }),
          ),
        ),
      committed: true,
    },
    {
      name: "lost capture",
      interrupt: () =>
        overlay.evaluate(() =>
          document.getElementById("board").releasePointerCapture(window.lastPointerId),
        ),
      committed: false,
    },
  ];
  try {
    await pressAndWait(toolbox, '#bar [data-tool="pen"]');
    await overlay.evaluate(() =>
      document
        .getElementById("board")
        .addEventListener("pointerdown", (event) => (window.lastPointerId = event.pointerId)),
    );
    for (const { name, interrupt, committed } of cases) {
      const before = (await messages(spy)).length;
      await overlay.bringToFront();
      await overlay.mouse.move(100, 500);
      await overlay.mouse.down();
      await overlay.mouse.move(300, 500, { steps: 8 });
      await interrupt();
      assert.ok(isEmpty(await pixel(overlay, [300, 600])), `${name}: the stroke did not follow`);
      await overlay.mouse.up();
      // A redo with nothing to redo reports the history after whatever the release committed.
      await overlay.keyboard.press("Control+Shift+Z");
      await waitForMessage(spy, (m) => m.t === "history" && !m.canRedo, { after: before });
      const histories = (await messages(spy)).slice(before).filter((m) => m.t === "history");
      assert.equal(histories.length, committed ? 2 : 1, `${name}: strokes committed`);
      assert.equal(isOpaque(await pixel(overlay, [200, 500]), RED), committed, name);
      if (committed) await clearBoard(pages, [[200, 500]]);
    }
  } finally {
    await pages.close();
  }
});

test("text entry commits on Enter and discards on Escape or blank text; its keys stay in it", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    await pressAndWait(toolbox, '#bar [data-tool="text"]');
    await waitForMessage(spy, (m) => m.t === "style" && m.tool === "text");
    const cases = [
      { typed: "Hi there", finish: "Enter", drawn: true },
      // Ctrl+Z is the field's own undo here, never the board's
      { typed: "gone", keys: ["Control+z", "p"], finish: "Escape", drawn: false },
      { typed: "   ", finish: "Enter", drawn: false },
      // the Enter that confirms an input method's composition, as WebKit reports it, stays in it
      { typed: "kanji", imeEnter: true, finish: "Enter", drawn: true },
    ];
    const cdp = await overlay.context().newCDPSession(overlay);
    const pressImeEnter = async () => {
      for (const type of ["keyDown", "keyUp"]) {
        await cdp.send("Input.dispatchKeyEvent", {
          type,
          key: "Enter",
          code: "Enter",
          windowsVirtualKeyCode: 229,
        });
      }
    };
    for (const [row, { typed, keys = [], imeEnter, finish, drawn }] of cases.entries()) {
      const y = 150 + row * 150;
      const before = (await messages(spy)).length;
      await overlay.mouse.click(200, y);
      const entry = overlay.locator(".text-entry");
      await entry.waitFor();
      await entry.pressSequentially(typed);
      for (const key of keys) await entry.press(key);
      if (imeEnter) {
        await pressImeEnter();
        assert.equal(await entry.count(), 1, "the composition's Enter leaves the field open");
      }
      await entry.press(finish);
      await waitForMessage(spy, (m) => m.t === "history", { after: before });
      assert.equal(await entry.count(), 0, "the field is gone");
      const inked = await overlay.evaluate(
        ([y]) => {
          const data = document
            .getElementById("board")
            .getContext("2d")
            .getImageData(190, y - 25, 150, 30).data;
          return data.some((value, i) => i % 4 === 3 && value > 0);
        },
        [y],
      );
      assert.equal(inked, drawn, `${JSON.stringify(typed)} + ${finish}`);
      const sent = (await messages(spy)).slice(before);
      // nothing typed in the field was forwarded; only the history of finishing it
      assert.deepEqual(sent, [{ t: "history", canUndo: true, canRedo: false }]);
    }
  } finally {
    await pages.close();
  }
});

test("the eraser removes a stroke and undo brings it back; undo state flows to the toolbox", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    assert.equal(await toolbox.locator("#undo").isDisabled(), true);
    await pressAndWait(toolbox, '#bar [data-tool="pen"]');
    await drag(overlay, [
      [200, 400],
      [600, 400],
    ]);
    await toolbox.locator("#undo:enabled").waitFor();
    assert.equal(await toolbox.locator("#redo").isDisabled(), true);

    await pressAndWait(toolbox, '#bar [data-tool="eraser"]');
    await waitForMessage(spy, (m) => m.t === "style" && m.tool === "eraser");
    await overlay.mouse.click(400, 405);
    await overlay.waitForFunction(
      () =>
        document.getElementById("board").getContext("2d").getImageData(400, 400, 1, 1).data[3] ===
        0,
    );

    await toolbox.click("#undo");
    await toolbox.locator("#redo:enabled").waitFor();
    await overlay.waitForFunction(
      () =>
        document.getElementById("board").getContext("2d").getImageData(400, 400, 1, 1).data[3] >
        200,
    );
    await toolbox.click("#undo");
    await toolbox.locator("#undo:disabled").waitFor();
    assert.ok(isEmpty(await pixel(overlay, [400, 400])));

    await toolbox.click("#redo");
    await toolbox.locator("#undo:enabled").waitFor();
    assert.ok(isOpaque(await pixel(overlay, [400, 400]), RED));
  } finally {
    await pages.close();
  }
});

test("the laser paints red dots whatever the colour and fades away by itself", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    await toolbox.keyboard.press("Digit2");
    await pressAndWait(toolbox, '#bar [data-tool="laser"]');
    await waitForMessage(
      spy,
      (m) => m.t === "style" && m.tool === "laser" && m.color === "#ffcc00",
    );
    await overlay.mouse.move(300, 300);
    await overlay.mouse.down();
    const dot = await pixel(overlay, [300, 300]);
    assert.ok(dot[0] > 200 && dot[1] < 120 && dot[3] > 0, `red laser dot: ${dot}`);
    await overlay.mouse.up();
    await overlay.waitForFunction(
      () =>
        document.getElementById("board").getContext("2d").getImageData(300, 300, 1, 1).data[3] ===
        0,
    );
    assert.ok(
      !(await messages(spy)).some((m) => m.t === "history" && m.canUndo),
      "nothing committed",
    );
  } finally {
    await pages.close();
  }
});

test("a zoom drag posts its rectangle and frames it; a small drag keeps the earlier region", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    await pressAndWait(toolbox, "#zoom");
    const pressedAt = await toolbox.evaluate(() => performance.now());
    await waitForMessage(spy, (m) => m.t === "style" && m.tool === "zoom");
    await drag(overlay, [
      [128, 72],
      [768, 432],
    ]);
    const { rect } = await waitForMessage(spy, (m) => m.t === "zoom");
    for (const [key, expected] of Object.entries({ x: 0.1, y: 0.1, w: 0.5, h: 0.5 })) {
      assert.ok(Math.abs(rect[key] - expected) < 0.002, `${key} ${rect[key]}`);
    }
    // The frame is dashed 10 on, 6 off from its corner: 16 px along the top edge is painted.
    const frame = await pixel(overlay, [128 + 16 + 4, 72]);
    assert.ok(isOpaque(frame, [56, 189, 248]), `zoom frame colour: ${frame}`);

    const before = (await messages(spy)).length;
    await drag(overlay, [
      [900, 100],
      [940, 400],
    ]);
    assert.ok(isOpaque(await pixel(overlay, [148, 72]), [56, 189, 248]), "the earlier frame stays");
    await toolbox.locator("#zoom.on").waitFor();
    assert.ok(!(await messages(spy)).slice(before).some((m) => m.t === "zoom"));

    // A second press within 400 ms of the first counts as a repeat and is dropped.
    await toolbox.waitForFunction((at) => performance.now() - at >= 400, pressedAt);
    await toolbox.click("#zoom");
    await waitForMessage(spy, (m) => m.t === "zoom_clear");
    await toolbox.locator("#pointer.on").waitFor();
    await overlay.waitForFunction(
      () =>
        document.getElementById("board").getContext("2d").getImageData(148, 72, 1, 1).data[3] === 0,
    );
  } finally {
    await pages.close();
  }
});

test("keys pressed in the overlay run the toolbox's shortcuts; Ctrl+Z stays in the overlay", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    await pressAndWait(toolbox, '#bar [data-tool="pen"]');
    await drag(overlay, [
      [100, 600],
      [300, 600],
    ]);
    await toolbox.locator("#undo:enabled").waitFor();
    const before = (await messages(spy)).length;
    const cases = [
      { key: "h", check: '#bar [data-tool="highlighter"].on' },
      { key: "Shift+L", check: "#shapes.on" },
      { key: "Digit4", check: '#color[aria-label*="Blue"]' },
      { key: "BracketLeft", check: '#width[aria-label*="Thin"]' },
      { key: "Alt+KeyP", check: "#shapes.on" },
      { key: "Control+z", check: "#undo:disabled" },
      { key: "Control+Shift+Z", check: "#undo:enabled" },
      { key: "Escape", check: "#pointer.on" },
      { key: "e", check: '#bar [data-tool="eraser"].on' },
    ];
    for (const { key, check } of cases) {
      await overlay.keyboard.press(key);
      await toolbox.locator(check).waitFor();
    }
    const sent = (await messages(spy)).slice(before);
    assert.deepEqual(
      sent.filter((m) => m.t === "key").map((m) => m.code),
      ["KeyH", "ShiftLeft", "KeyL", "Digit4", "BracketLeft", "KeyE"],
      "Alt, Ctrl and Escape are not forwarded",
    );
    assert.deepEqual(
      sent.filter((m) => m.t === "drawing"),
      [{ t: "drawing", on: false }],
    );
  } finally {
    await pages.close();
  }
});

test("resizing the overlay scales the drawing with its height; widening alone changes nothing", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    await chooseShape(toolbox, "rect");
    await waitForMessage(spy, (m) => m.t === "style" && m.tool === "rect");
    await drag(overlay, [
      [200, 200],
      [400, 300],
    ]);
    await waitForMessage(spy, (m) => m.t === "history" && m.canUndo);
    const sizes = [
      { viewport: { width: 640, height: 360 }, painted: [150, 100], empty: [300, 200] },
      { viewport: { width: 1280, height: 360 }, painted: [150, 100], empty: [300, 200] },
      { viewport: { width: 1280, height: 720 }, painted: [300, 200], empty: [150, 100] },
    ];
    for (const { viewport, painted, empty } of sizes) {
      await overlay.setViewportSize(viewport);
      await overlay.waitForFunction(
        ([width, height]) => innerWidth === width && innerHeight === height,
        [viewport.width, viewport.height],
      );
      await overlay.waitForFunction(
        ([x, y]) =>
          document.getElementById("board").getContext("2d").getImageData(x, y, 1, 1).data[3] > 200,
        painted,
      );
      assert.ok(
        isEmpty(await pixel(overlay, empty)),
        `${JSON.stringify(viewport)} leaves ${empty} empty`,
      );
    }
  } finally {
    await pages.close();
  }
});

test("the overlay follows a change of pixel ratio that comes without a resize", async () => {
  // Headless Chromium changes the ratio on request but tells no media query about it, so the
  // test records the queries the page watches and delivers their change as a display move does.
  const recordQueries = (page) =>
    page.addInitScript(() => {
      window.watchedQueries = [];
      const matchMedia = window.matchMedia;
      window.matchMedia = (query) => {
        const list = matchMedia.call(window, query);
        window.watchedQueries.push(list);
        return list;
      };
    });
  const pages = await openPages(browser.context, server.origin, { beforeOverlay: recordQueries });
  const { toolbox, overlay, spy } = pages;
  const cdp = await overlay.context().newCDPSession(overlay);
  try {
    await chooseShape(toolbox, "rect");
    await waitForMessage(spy, (m) => m.t === "style" && m.tool === "rect");
    await drag(overlay, [
      [200, 200],
      [400, 300],
    ]);
    await waitForMessage(spy, (m) => m.t === "history" && m.canUndo);
    for (const ratio of [2, 1]) {
      await cdp.send("Emulation.setDeviceMetricsOverride", {
        ...OVERLAY_SIZE,
        deviceScaleFactor: ratio,
        mobile: false,
      });
      await overlay.evaluate(() => {
        for (const list of window.watchedQueries) {
          if (!list.matches) list.dispatchEvent(new Event("change"));
        }
      });
      await overlay.waitForFunction(
        ([width, height]) => {
          const canvas = document.getElementById("board");
          return canvas.width === width && canvas.height === height;
        },
        [OVERLAY_SIZE.width * ratio, OVERLAY_SIZE.height * ratio],
      );
      assert.ok(isOpaque(await pixel(overlay, [300, 200]), RED), `painted again at ${ratio}×`);
      assert.ok(isEmpty(await pixel(overlay, [300, 250])), `inside empty at ${ratio}×`);
    }
  } finally {
    await cdp.send("Emulation.clearDeviceMetricsOverride");
    await pages.close();
  }
});

test("undo, redo, new strokes and clear show exactly the strokes of each step", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay } = pages;
  const rows = { 1: 100, 2: 200, 3: 300, 4: 400 };
  const stroke = (n) =>
    drag(overlay, [
      [100, rows[n]],
      [500, rows[n]],
    ]);
  const shows = (visible) =>
    overlay.waitForFunction(
      ([rows, visible]) => {
        const context = document.getElementById("board").getContext("2d");
        return Object.entries(rows).every(
          ([n, y]) =>
            context.getImageData(300, y, 1, 1).data[3] > 200 === visible.includes(Number(n)),
        );
      },
      [rows, visible],
    );
  try {
    await pressAndWait(toolbox, '#bar [data-tool="pen"]');
    for (const n of [1, 2, 3]) await stroke(n);
    await shows([1, 2, 3]);
    const steps = [
      { act: () => overlay.keyboard.press("Control+z"), visible: [1, 2] },
      { act: () => overlay.keyboard.press("Control+z"), visible: [1] },
      { act: () => overlay.keyboard.press("Control+y"), visible: [1, 2] },
      { act: () => stroke(4), visible: [1, 2, 4] },
      // nothing to redo: a new stroke emptied the redo stack
      { act: () => overlay.keyboard.press("Control+Shift+Z"), visible: [1, 2, 4] },
      { act: () => overlay.keyboard.press("Control+z"), visible: [1, 2] },
      { act: () => overlay.keyboard.press("Control+y"), visible: [1, 2, 4] },
      { act: () => toolbox.click("#clear"), visible: [] },
      { act: () => overlay.keyboard.press("Control+z"), visible: [1, 2, 4] },
    ];
    for (const { act, visible } of steps) {
      await act();
      await shows(visible);
    }
  } finally {
    await pages.close();
  }
});
