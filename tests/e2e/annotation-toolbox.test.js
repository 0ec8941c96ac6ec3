// The toolbox in headless Chromium: its zoom rule, display menu, close sequence, languages,
// menus and keyboard, and how it fits its window through the shell's page runtime.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openAnnotationApi } from "./lib/annotation-api.js";
import { CJK_FAMILY, renderingFonts } from "./lib/annotation-fonts.js";
import { messages, openPages, pressAndWait, waitForMessage } from "./lib/annotation-pages.js";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

let server;
let browser;

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser();
  console.log(`annotation API: ${await openAnnotationApi(browser.context, server.origin)}`);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

/** Records the toolbox's channel posts and API requests, in the order the page made them. */
function recordOutgoing(toolbox) {
  return toolbox.addInitScript(() => {
    window.outgoing = [];
    const post = BroadcastChannel.prototype.postMessage;
    BroadcastChannel.prototype.postMessage = function (message) {
      window.outgoing.push(`post ${message.t}`);
      return post.call(this, message);
    };
    const send = window.fetch;
    window.fetch = (url, init) => {
      window.outgoing.push(`${new URL(url, location.href).pathname} ${init?.body ?? ""}`);
      return send(url, init);
    };
  });
}

test("the zoom button ignores a second press within 400 ms, by mouse and by key", async () => {
  const pages = await openPages(browser.context, server.origin, { beforeToolbox: recordOutgoing });
  const { toolbox } = pages;
  try {
    const presses = {
      mouse: () => {
        document.getElementById("zoom").click();
        document.getElementById("zoom").click();
      },
      key: () => {
        for (let i = 0; i < 2; i++) {
          window.dispatchEvent(new KeyboardEvent("keydown", { code: "KeyZ", key: "z" }));
        }
      },
    };
    for (const [how, pressTwice] of Object.entries(presses)) {
      await toolbox.evaluate(() => (window.outgoing.length = 0));
      await toolbox.evaluate(pressTwice);
      await toolbox.locator("#zoom.on").waitFor();
      // Past the 400 ms: the next press is taken, and on a selected zoom tool returns to the pointer.
      await toolbox.waitForTimeout(450);
      await toolbox.evaluate(() => document.getElementById("zoom").click());
      await toolbox.locator("#pointer.on").waitFor();
      assert.deepEqual(
        await toolbox.evaluate(() => window.outgoing),
        [
          "post style",
          '/desktop-api/annotation/draw {"enabled":true}',
          "post zoom_clear",
          '/desktop-api/annotation/draw {"enabled":false}',
        ],
        how,
      );
      await toolbox.waitForTimeout(450);
    }
  } finally {
    await pages.close();
  }
});

test("a shown region greys the zoom button; pressing it clears the region and keeps the tool", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay, spy } = pages;
  try {
    await pressAndWait(toolbox, '#bar [data-tool="pen"]');
    await overlay.evaluate(() => {
      new BroadcastChannel("tavrel-annotation").postMessage({
        t: "zoom",
        rect: { x: 0.1, y: 0.1, w: 0.5, h: 0.5 },
      });
    });
    await toolbox.locator("#zoom.zoomed").waitFor();
    const before = (await messages(spy)).length;
    await toolbox.click("#zoom");
    await waitForMessage(spy, (m) => m.t === "zoom_clear", { after: before });
    await toolbox.locator("#zoom:not(.zoomed)").waitFor();
    assert.equal(
      await toolbox.locator('#bar [data-tool="pen"]').getAttribute("aria-pressed"),
      "true",
    );
    assert.ok(!(await messages(spy)).slice(before).some((m) => m.t === "style"), "tool unchanged");
  } finally {
    await pages.close();
  }
});

/** Shares of a PNG's pixels close to each of the named colours, decoded in `page`. */
function colourShares(page, png, colours) {
  return page.evaluate(
    async ([base64, colours]) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      const shares = {};
      for (const [name, rgb] of Object.entries(colours)) {
        let close = 0;
        for (let i = 0; i < data.length; i += 4) {
          if (rgb.every((value, channel) => Math.abs(data[i + channel] - value) <= 8)) close++;
        }
        shares[name] = close / (data.length / 4);
      }
      return shares;
    },
    [png.toString("base64"), colours],
  );
}

test("the zoom button tells hover, a shown region and the selected zoom tool apart", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, overlay } = pages;
  const colours = { hover: [43, 52, 66], frame: [56, 189, 248], selected: [37, 99, 235] };
  const away = () => toolbox.mouse.move(5, 5);
  const states = [
    { name: "plain", enter: away, main: null },
    { name: "hovered", enter: () => toolbox.hover("#zoom"), main: "hover" },
    {
      name: "region shown",
      enter: async () => {
        await away();
        await overlay.evaluate(() =>
          new BroadcastChannel("tavrel-annotation").postMessage({
            t: "zoom",
            rect: { x: 0.1, y: 0.1, w: 0.5, h: 0.5 },
          }),
        );
        await toolbox.locator("#zoom.zoomed").waitFor();
      },
      main: "frame",
    },
    { name: "region shown, hovered", enter: () => toolbox.hover("#zoom"), main: "frame" },
    {
      name: "selected",
      enter: async () => {
        await toolbox.click("#zoom"); // removes the region
        await toolbox.locator("#zoom:not(.zoomed)").waitFor();
        await toolbox.waitForTimeout(450); // past the repeat guard
        await toolbox.click("#zoom");
        await toolbox.locator("#zoom.on").waitFor();
        await away();
      },
      main: "selected",
    },
  ];
  try {
    await toolbox.bringToFront();
    for (const { name, enter, main } of states) {
      await enter();
      const shares = await colourShares(
        toolbox,
        await toolbox.locator("#zoom").screenshot({ animations: "disabled" }),
        colours,
      );
      for (const colour of Object.keys(colours)) {
        // a state shows its own colour plainly and none of the others'
        const shown = colour === main;
        assert.ok(
          shown ? shares[colour] > 0.1 : shares[colour] < 0.03,
          `${name}: ${colour} covers ${shares[colour].toFixed(3)}`,
        );
      }
    }
  } finally {
    await pages.close();
  }
});

test("drawing switches reach the host in the order they were made, however it answers", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox } = pages;
  try {
    // The host holds back its answer to the first switch; a later one must not overtake it.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    let first = true;
    const answered = [];
    let bothAnswered;
    const done = new Promise((resolve) => (bothAnswered = resolve));
    await toolbox.route("**/desktop-api/annotation/draw", async (route) => {
      const { enabled } = JSON.parse(route.request().postData() ?? "{}");
      if (first) {
        first = false;
        await held;
      }
      const response = await route.fetch();
      answered.push(enabled);
      if (answered.length === 2) bothAnswered();
      await route.fulfill({ response });
    });
    await toolbox.evaluate(() => {
      document.querySelector('#bar [data-tool="pen"]').click();
      window.dispatchEvent(new KeyboardEvent("keydown", { code: "Escape", key: "Escape" }));
    });
    release();
    await done;
    assert.deepEqual(answered, [true, false]);
    await toolbox.locator("#pointer.on").waitFor();
  } finally {
    await pages.close();
  }
});

test("close posts zoom_clear, then closed, then asks the host to close", async () => {
  const pages = await openPages(browser.context, server.origin, { beforeToolbox: recordOutgoing });
  const { toolbox, spy } = pages;
  try {
    await toolbox.evaluate(() => (window.outgoing.length = 0));
    await toolbox.click("#close");
    await waitForMessage(spy, (m) => m.t === "closed");
    assert.deepEqual(await toolbox.evaluate(() => window.outgoing), [
      "post zoom_clear",
      "post closed",
      "/desktop-api/annotation/close {}",
    ]);
    const received = (await messages(spy)).map((m) => m.t);
    assert.ok(received.indexOf("zoom_clear") < received.indexOf("closed"));
  } finally {
    // Later tests expect the drawing tools open, as the host leaves them for the toolbox.
    await toolbox.evaluate(() =>
      fetch("/desktop-api/annotation/open", {
        method: "POST",
        headers: { "X-Tavrel-Desktop": "1" },
        body: "{}",
      }),
    );
    await pages.close();
  }
});

test("labels, tooltips and the document language follow the lang parameter", async () => {
  const cases = [
    {
      lang: "en",
      html: "en",
      pen: "Pen — P",
      pointer: "Pointer (use other apps) — V / Esc",
      width: "Stroke width · Medium — [ / ]",
    },
    {
      lang: "vi",
      html: "vi",
      pen: "Bút vẽ — P",
      pointer: "Con trỏ (thao tác app khác) — V / Esc",
      width: "Độ dày nét · Vừa — [ / ]",
    },
    {
      lang: "ja",
      html: "ja",
      pen: "ペン — P",
      pointer: "ポインター（他のアプリを操作） — V / Esc",
      width: "線の太さ · 標準 — [ / ]",
    },
    {
      lang: "fr",
      html: "en",
      pen: "Pen — P",
      pointer: "Pointer (use other apps) — V / Esc",
      width: "Stroke width · Medium — [ / ]",
    },
    {
      lang: null,
      html: "en",
      pen: "Pen — P",
      pointer: "Pointer (use other apps) — V / Esc",
      width: "Stroke width · Medium — [ / ]",
    },
  ];
  for (const { lang, html, pen, pointer, width } of cases) {
    const pages = await openPages(browser.context, server.origin, { lang });
    const { toolbox } = pages;
    try {
      const read = await toolbox.evaluate(() => ({
        html: document.documentElement.lang,
        pen: document.querySelector('#bar [data-tool="pen"]').title,
        pointer: document.getElementById("pointer").getAttribute("aria-label"),
        width: document.getElementById("width").title,
        group: document.getElementById("bar").getAttribute("aria-label"),
      }));
      assert.deepEqual(
        { ...read, group: undefined },
        { html, pen, pointer, width, group: undefined },
        lang,
      );
      assert.ok(read.group.length > 0);
      const drag = (selector) =>
        toolbox
          .locator(selector)
          .evaluate((element) =>
            getComputedStyle(element).getPropertyValue("--tavrel-drag").trim(),
          );
      assert.equal(await drag(".grip"), "drag", "the grip moves the window");
      assert.equal(await drag("#pointer"), "", "buttons do not");
    } finally {
      await pages.close();
    }
  }
});

test("Japanese labels and the shape marks are drawn with the CJK font the pages name", async () => {
  const pages = await openPages(browser.context, server.origin, { lang: "ja" });
  const { toolbox, overlay } = pages;
  const drawn = [
    { menu: "shapes", text: '#shapes-menu [data-tool="line"] .mark' },
    { menu: "shapes", text: '#shapes-menu [data-tool="rect"] [data-text="rect"]' },
    { menu: "color", text: '#color-menu [data-color="#ff3b30"] .item-swatch + span' },
    { menu: "width", text: '#width-menu [data-width="0.006"] img + span' },
  ];
  try {
    const stacks = {
      toolbox: () => toolbox.evaluate(() => getComputedStyle(document.body).fontFamily),
      "overlay text entry": () =>
        overlay.evaluate(() => {
          const entry = Object.assign(document.createElement("input"), { className: "text-entry" });
          document.body.append(entry);
          const family = getComputedStyle(entry).fontFamily;
          entry.remove();
          return family;
        }),
    };
    for (const [name, stackOf] of Object.entries(stacks)) {
      const stack = await stackOf();
      assert.ok(stack.includes(CJK_FAMILY), `${name} names the CJK font: ${stack}`);
    }
    await toolbox.bringToFront();
    for (const { menu, text } of drawn) {
      await toolbox.click(`#${menu}`);
      const families = await renderingFonts(toolbox, text);
      assert.ok(
        families.length > 0 && families.every((family) => family === CJK_FAMILY),
        `${text}: ${families}`,
      );
      await toolbox.keyboard.press("Escape");
      await toolbox.locator(`#${menu}[aria-expanded="false"]`).waitFor();
    }
  } finally {
    await pages.close();
  }
});

test("the shapes, colour and width tooltips follow the selection", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox } = pages;
  try {
    assert.equal(await toolbox.locator("#shapes").getAttribute("title"), "Shapes");
    await toolbox.keyboard.press("KeyO");
    await toolbox.locator("#shapes.on").waitFor();
    assert.equal(await toolbox.locator("#shapes").getAttribute("title"), "Shapes · Ellipse");
    await toolbox.keyboard.press("Digit5");
    assert.equal(
      await toolbox.locator("#color").getAttribute("title"),
      "Stroke color · White — 1–5",
    );
    assert.equal(await toolbox.locator("#color-red").isHidden(), true);
    await toolbox.keyboard.press("Digit1");
    assert.equal(await toolbox.locator("#color-red").isVisible(), true);
  } finally {
    await pages.close();
  }
});

test("width keys stop at the ends; colours and widths leave the drawing switch alone", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, spy } = pages;
  try {
    const steps = [
      { key: "BracketRight", width: 0.012 },
      { key: "BracketRight", width: 0.012 },
      { key: "BracketLeft", width: 0.006 },
      { key: "BracketLeft", width: 0.003 },
      { key: "BracketLeft", width: 0.003 },
    ];
    for (const { key, width } of steps) {
      await toolbox.keyboard.press(key);
      const selected = await toolbox.locator("#width-menu .item.on").getAttribute("data-width");
      assert.equal(Number(selected), width, `${key} to ${width}`);
    }
    await waitForMessage(spy, (m) => m.t === "style" && m.width === 0.003);
    const styles = (await messages(spy)).filter((m) => m.t === "style").map((m) => m.width);
    assert.deepEqual(
      styles,
      [0.006, 0.012, 0.006, 0.003],
      "no style is sent for a step past an end",
    );
    await toolbox.keyboard.press("Digit3");
    await waitForMessage(spy, (m) => m.t === "style" && m.color === "#34c759");
    assert.equal(await toolbox.locator("#pointer").getAttribute("aria-pressed"), "true");
  } finally {
    await pages.close();
  }
});

test("menus take the keyboard: arrows move, Enter picks, shortcuts wait until it closes", async () => {
  const pages = await openPages(browser.context, server.origin);
  const { toolbox, spy } = pages;
  try {
    await toolbox.click("#color");
    await toolbox.locator('#color[aria-expanded="true"]').waitFor();
    const focused = () => toolbox.evaluate(() => document.activeElement.dataset.color);
    assert.equal(await focused(), "#ff3b30", "focus starts on the selected colour");
    const moves = [
      ["ArrowUp", "#ffffff"],
      ["ArrowDown", "#ff3b30"],
      ["ArrowDown", "#ffcc00"],
      ["End", "#ffffff"],
      ["Home", "#ff3b30"],
      ["ArrowDown", "#ffcc00"],
    ];
    for (const [key, color] of moves) {
      await toolbox.keyboard.press(key);
      assert.equal(await focused(), color, key);
    }
    await toolbox.keyboard.press("KeyP");
    await toolbox.keyboard.press("Enter");
    await waitForMessage(spy, (m) => m.t === "style" && m.color === "#ffcc00");
    assert.equal(
      await toolbox.locator("#color-menu").evaluate((menu) => menu.matches(":popover-open")),
      false,
    );
    assert.equal(await toolbox.locator("#color").getAttribute("aria-expanded"), "false");
    assert.equal(
      await toolbox.locator("#pointer").getAttribute("aria-pressed"),
      "true",
      "P was not taken",
    );

    // A menu closes when the toolbox window loses focus.
    await toolbox.click("#width");
    await toolbox.locator('#width[aria-expanded="true"]').waitFor();
    await toolbox.evaluate(() => window.dispatchEvent(new Event("blur")));
    await toolbox.locator('#width[aria-expanded="false"]').waitFor();
    assert.equal(
      await toolbox.locator("#width-menu").evaluate((menu) => menu.matches(":popover-open")),
      false,
    );
  } finally {
    await pages.close();
  }
});

test("every menu stays inside the window and keeps its width whatever is selected", async () => {
  // The host opens the toolbox 480 pixels wide with one display and 507 with more.
  const windowWidths = [480, 507];
  const selections = {
    shapes: [
      { keys: ["KeyV"], selected: "#pointer" },
      ...["line", "arrow", "rect", "ellipse"].map((tool) => ({
        keys: [`Key${{ line: "L", arrow: "A", rect: "R", ellipse: "O" }[tool]}`],
        selected: `#shapes-menu [data-tool="${tool}"]`,
      })),
    ],
    color: ["#ff3b30", "#ffcc00", "#34c759", "#0a84ff", "#ffffff"].map((color, index) => ({
      keys: [`Digit${index + 1}`],
      selected: `#color-menu [data-color="${color}"]`,
    })),
    width: [
      // "[" stops at the thinnest, wherever the width was left
      { keys: ["BracketLeft", "BracketLeft"], selected: '#width-menu [data-width="0.003"]' },
      { keys: ["BracketRight"], selected: '#width-menu [data-width="0.006"]' },
      { keys: ["BracketRight"], selected: '#width-menu [data-width="0.012"]' },
    ],
  };
  for (const lang of ["en", "vi", "ja"]) {
    const pages = await openPages(browser.context, server.origin, { lang });
    const { toolbox } = pages;
    try {
      await toolbox.bringToFront();
      for (const windowWidth of windowWidths) {
        await toolbox.setViewportSize({ width: windowWidth, height: 260 });
        for (const [menu, steps] of Object.entries(selections)) {
          const widths = new Set();
          for (const { keys, selected } of steps) {
            for (const key of keys) await toolbox.keyboard.press(key);
            await toolbox.locator(`${selected}.on`).waitFor({ state: "attached" });
            await toolbox.click(`#${menu}`);
            const [box, opener] = await toolbox.evaluate(
              (menu) =>
                [`${menu}-menu`, menu].map((id) =>
                  document.getElementById(id).getBoundingClientRect().toJSON(),
                ),
              menu,
            );
            const where = `${lang}, ${windowWidth} wide, ${menu} menu with ${selected}`;
            assert.ok(box.left >= 4, `${where}: left edge at ${box.left}`);
            assert.ok(box.right <= windowWidth - 4, `${where}: right edge at ${box.right}`);
            // it hangs from its button unless that would push it off the left edge
            const hanging = Math.max(opener.right, 4 + box.width);
            assert.ok(Math.abs(box.right - hanging) < 1, `${where}: right edge at ${box.right}`);
            widths.add(box.width);
            await toolbox.keyboard.press("Escape");
            await toolbox.locator(`#${menu}[aria-expanded="false"]`).waitFor();
          }
          assert.equal(widths.size, 1, `${lang} ${menu} menu widths: ${[...widths]}`);
        }
      }
    } finally {
      await pages.close();
    }
  }
});

test("the display menu appears only with two displays and moves the drawing", async () => {
  const cases = [
    { screens: 1, shown: false },
    { screens: 2, shown: true },
  ];
  for (const { screens, shown } of cases) {
    const own = await startDevserve({ screens });
    const { context, close } = await launchBrowser();
    try {
      await openAnnotationApi(context, own.origin, { screens });
      const stateReply = new Promise((resolve) => {
        context.on("response", (response) => {
          if (response.url().endsWith("/desktop-api/annotation/state")) resolve(response);
        });
      });
      const pages = await openPages(context, own.origin);
      const { toolbox } = pages;
      await (await stateReply).finished();
      if (!shown) {
        // give the page a moment to act on the reply it has received
        await toolbox.waitForTimeout(200);
        assert.equal(await toolbox.locator("#screen").isHidden(), true);
        continue;
      }
      await toolbox.locator("#screen").waitFor();
      await toolbox.click("#screen");
      const items = toolbox.locator("#screen-menu .item");
      assert.equal(await items.count(), 2);
      const box = await toolbox
        .locator("#screen-menu")
        .evaluate((menu) => menu.getBoundingClientRect().toJSON());
      const windowWidth = await toolbox.evaluate(() => innerWidth);
      assert.ok(box.left >= 4 && box.right <= windowWidth - 4, JSON.stringify(box));
      assert.match(await items.nth(1).textContent(), /^Screen 2 \(\d+×\d+\)$/);
      assert.equal(await items.nth(0).getAttribute("aria-pressed"), "true");
      const moved = toolbox.waitForRequest((request) =>
        request.url().endsWith("/annotation/screen"),
      );
      await items.nth(1).click();
      assert.deepEqual(JSON.parse((await moved).postData()), { screen: 1 });
      await toolbox
        .locator('#screen-menu .item.on[data-screen="1"]')
        .waitFor({ state: "attached" });
      assert.equal(await items.nth(0).getAttribute("aria-pressed"), "false");
    } finally {
      await close();
      await own.stop();
    }
  }
});

test("opening a menu grows the window inside the work area; closing shrinks it to the bar", async () => {
  const context = browser.context;
  // The shell's page runtime, standing in for the desktop shell: a toolbox window at y 200 on a
  // display whose work area is 300 pixels high.
  await context.route("**/__tavrel/runtime.js", (route) =>
    route.fulfill({
      contentType: "text/javascript",
      body: `
        const win = { x: 100, y: 200, width: 507, height: 42 };
        window.shellCalls = [];
        export const OS = "linux";
        export const Window = {
          async Position() { return { x: win.x, y: win.y }; },
          async SetPosition(x, y) { window.shellCalls.push(["SetPosition", x, y]); Object.assign(win, { x, y }); },
          async Size() { return { width: win.width, height: win.height }; },
          async SetSize(width, height) { window.shellCalls.push(["SetSize", width, height]); Object.assign(win, { width, height }); },
          async WorkArea() { return { x: 0, y: 0, width: 1920, height: 300 }; },
        };
        export const Events = { On() { return () => {}; } };`,
    }),
  );
  const pages = await openPages(context, server.origin);
  const { toolbox } = pages;
  try {
    await toolbox.click("#width");
    const bottom = await toolbox
      .locator("#width-menu")
      .evaluate((menu) => menu.getBoundingClientRect().bottom);
    const height = Math.ceil(bottom) + 4;
    await toolbox.waitForFunction((n) => window.shellCalls.length >= n, 2);
    await toolbox.keyboard.press("Escape");
    await toolbox.waitForFunction((n) => window.shellCalls.length >= n, 3);
    await toolbox.waitForTimeout(200);
    assert.deepEqual(await toolbox.evaluate(() => window.shellCalls), [
      ["SetSize", 507, height],
      ["SetPosition", 100, 300 - height],
      ["SetSize", 507, 42],
    ]);
  } finally {
    await pages.close();
    await context.unroute("**/__tavrel/runtime.js");
  }
});
