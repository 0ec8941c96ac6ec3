// What a page test against the local service starts: the service, devserve serving the site, and
// headless Chromium whose calls to the build's API origin reach the service. The app's update API
// is not part of these flows, so its release check answers 503.
import { launchBrowser } from "./browser.js";
import { startDevserve } from "./devserve.js";
import { routeToService, startService } from "./service.js";

/** The API origin the site was built with. */
export const API_ORIGIN = process.env.TAVREL_API_ORIGIN ?? "http://127.0.0.1:8001";

/** Starts all three; resolves to { service, server, browser, stop }. */
export async function startServiceHarness({ browserArgs = [] } = {}) {
  const service = await startService();
  const server = await startDevserve().catch(async (error) => {
    await service.stop();
    throw error;
  });
  const browser = await launchBrowser({ args: browserArgs }).catch(async (error) => {
    await server.stop();
    await service.stop();
    throw error;
  });
  await routeToService(browser.context, API_ORIGIN, service);
  await browser.context.route(`${server.origin}/desktop-api/update/**`, (route) =>
    route.fulfill({ status: 503, body: "updater off" }),
  );
  return {
    service,
    server,
    browser,
    async stop() {
      await browser.close();
      await server.stop();
      await service.stop();
    },
  };
}

/** Signs `user` in on the sign-in page of the site at `origin` and waits for the dashboard. */
export async function signInPage(page, origin, user) {
  await page.goto(`${origin}/auth/login`);
  await page.evaluate(() => localStorage.setItem("tavrel.releaseNotes.seen", "1.0.9"));
  await page.getByLabel("Email address").fill(user.email);
  await page.getByLabel("Password").fill(user.password);
  await page.getByLabel("Password").press("Enter");
  await page.waitForURL(`${origin}/dashboard`);
}
