// Prints the wall-clock time (ms since the epoch) at which the page of a running Chromium reached
// its load event: `node app_startup_cdp.mjs PORT` with Chromium's remote debugging port.
import { chromium } from "../tests/e2e/node_modules/playwright-core/index.mjs";

const port = process.argv[2];
const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
const page = browser.contexts()[0].pages()[0];
await page.waitForLoadState("load");
const loadedAt = await page.evaluate(
  () => performance.timeOrigin + performance.getEntriesByType("navigation")[0].loadEventEnd,
);
console.log(Math.round(loadedAt));
process.exit(0); // leave the browser running: the caller measures and stops it
