// The webcam bubble and the annotation check page in headless Chromium with a fake camera.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openAnnotationApi } from "./lib/annotation-api.js";
import { CJK_FAMILY, renderingFonts } from "./lib/annotation-fonts.js";
import { messages, waitForMessage } from "./lib/annotation-pages.js";
import { launchBrowser } from "./lib/browser.js";
import { startDevserve } from "./lib/devserve.js";

let server;
let browser;

before(async () => {
  server = await startDevserve();
  browser = await launchBrowser({
    args: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"],
  });
  console.log(`annotation API: ${await openAnnotationApi(browser.context, server.origin)}`);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

async function openWebcam(query, init) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 320, height: 180 });
  if (init) await page.addInitScript(init);
  await page.goto(`${server.origin}/desktop-annotation/webcam.html?${query}`);
  return page;
}

const showsPicture = (page) =>
  page.waitForFunction(() => document.getElementById("camera").videoWidth > 0);

test("the bubble shows a camera for an empty, a known or a vanished device id", async () => {
  const known = await openWebcam("camera=&lang=en");
  try {
    await showsPicture(known);
    const ids = await known.evaluate(async () =>
      (await navigator.mediaDevices.enumerateDevices())
        .filter((device) => device.kind === "videoinput")
        .map((device) => device.deviceId),
    );
    for (const camera of [ids[0], "no-such-camera"]) {
      const page = await openWebcam(`camera=${encodeURIComponent(camera)}&lang=en`);
      try {
        await showsPicture(page);
        assert.equal(await page.locator("#message").isHidden(), true, camera);
      } finally {
        await page.close();
      }
    }
  } finally {
    await known.close();
  }
});

test("texts follow the language, and without any camera the failure is shown", async () => {
  const noCamera = () => {
    navigator.mediaDevices.getUserMedia = () =>
      Promise.reject(new DOMException("Requested device not found", "NotFoundError"));
  };
  const cases = [
    { lang: "en", close: "Turn off camera", failed: "Could not open the camera." },
    { lang: "vi", close: "Tắt webcam", failed: "Không mở được webcam." },
    { lang: "ja", close: "カメラをオフ", failed: "カメラを開けません。", cjk: true },
    { lang: "fr", close: "Turn off camera", failed: "Could not open the camera." },
  ];
  for (const { lang, close, failed, cjk = false } of cases) {
    const page = await openWebcam(`camera=abc&lang=${lang}`, noCamera);
    try {
      await page.locator("#message").waitFor();
      assert.equal(await page.locator("#message").textContent(), failed, lang);
      assert.equal(await page.locator("#close").getAttribute("aria-label"), close, lang);
      assert.equal(await page.locator("#close").getAttribute("title"), close, lang);
      const families = await renderingFonts(page, "#message");
      assert.equal(families.includes(CJK_FAMILY), cjk, `${lang} drawn with ${families}`);
      const stack = await page.evaluate(() => getComputedStyle(document.body).fontFamily);
      assert.ok(stack.includes(CJK_FAMILY), `the page names the CJK font: ${stack}`);
    } finally {
      await page.close();
    }
  }
});

test("the close button stops the camera, announces it and asks the host to close the bubble", async () => {
  const spy = await browser.context.newPage();
  await spy.goto(`${server.origin}/desktop-annotation/check.html`);
  const page = await openWebcam("camera=&lang=en");
  try {
    await showsPicture(page);
    assert.equal(
      await page
        .locator("body")
        .evaluate((body) => getComputedStyle(body).getPropertyValue("--tavrel-drag").trim()),
      "drag",
    );
    assert.equal(
      await page
        .locator("#close")
        .evaluate((button) => getComputedStyle(button).getPropertyValue("--tavrel-drag").trim()),
      "no-drag",
    );
    const closing = page.waitForRequest((request) =>
      request.url().endsWith("/annotation/webcam-close"),
    );
    await page.locator("#close").focus();
    await page.keyboard.press("Enter");
    const request = await closing;
    assert.equal(request.postData(), "{}");
    assert.equal(request.headers()["x-tavrel-desktop"], "1");
    await waitForMessage(spy, (m) => m.t === "webcam_closed");
    assert.equal(
      await page.evaluate(() =>
        document
          .getElementById("camera")
          .srcObject.getTracks()
          .every((track) => track.readyState === "ended"),
      ),
      true,
    );
  } finally {
    await page.close();
    await spy.close();
  }
});

test("the check page logs the open reply and every channel message, and posts none itself", async () => {
  const check = await browser.context.newPage();
  const listener = await browser.context.newPage();
  const sender = await browser.context.newPage();
  await check.goto(`${server.origin}/desktop-annotation/check.html`);
  await listener.goto(`${server.origin}/desktop-annotation/check.html`);
  await sender.goto(`${server.origin}/desktop-annotation/engine.js`);
  try {
    for (let i = 0; i < 2; i++) await check.click("#open");
    await check.waitForFunction(
      () => document.getElementById("log").textContent.split("open: 200 ").length === 3,
    );
    const replies = (await check.locator("#log").textContent())
      .split("\n")
      .filter((line) => line.startsWith("open: "));
    for (const line of replies)
      assert.equal(JSON.parse(line.slice("open: 200 ".length)).open, true);

    await sender.evaluate(() =>
      new BroadcastChannel("tavrel-annotation").postMessage({ t: "zoom_clear" }),
    );
    await waitForMessage(check, (m) => m.t === "zoom_clear");
    await waitForMessage(listener, (m) => m.t === "zoom_clear");
    assert.deepEqual(
      await messages(listener),
      [{ t: "zoom_clear" }],
      "the check page itself posts nothing",
    );

    const closing = check.waitForRequest((request) => request.url().endsWith("/annotation/close"));
    await check.click("#stop");
    await closing;
  } finally {
    for (const page of [check, listener, sender]) await page.close();
  }
});
