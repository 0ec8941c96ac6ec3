// Prints the wall-clock time (ms since the epoch) at which the page of a running Chromium was
// ready: `node app_startup_cdp.mjs PORT` waits for its load event; with `EMAIL PASSWORD` after
// the port it signs in on the login page and waits for the dashboard's heading instead.
import { chromium } from "../tests/e2e/node_modules/playwright-core/index.mjs";
import { routeToService } from "../tests/e2e/lib/service.js";

// Where the build's web client finds the local service, which admits only the app's origin: as in
// the browser tests, its requests go through Playwright.
const apiOrigin = "http://127.0.0.1:8001";

const [port, email, password] = process.argv.slice(2);
const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
const page = browser.contexts()[0].pages()[0];
await page.waitForLoadState("load");
if (email) {
  await routeToService(browser.contexts()[0], apiOrigin, { apiOrigin });
  await page.getByLabel("Email address").fill(email);
  await page.getByLabel("Password").fill(password);
  await page.getByLabel("Password").press("Enter");
  await page.waitForURL(/\/dashboard$/);
  await page.locator("#app-content").getByRole("heading", { name: "Project Dashboard" }).waitFor();
  console.log(Date.now());
} else {
  const loadedAt = await page.evaluate(
    () => performance.timeOrigin + performance.getEntriesByType("navigation")[0].loadEventEnd,
  );
  console.log(Math.round(loadedAt));
}
process.exit(0); // leave the browser running: the caller measures and stops it
