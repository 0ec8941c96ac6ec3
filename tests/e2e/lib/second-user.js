// A second person in a page test against the local service: a browser of their own (its own
// profile, no fake microphone) that reaches the same service and speech server, signed in.
import { launchBrowser } from "./browser.js";
import { API_ORIGIN, signInPage } from "./harness.js";
import { routeToService } from "./service.js";
import { routeStreamToService } from "./stream.js";

/**
 * Opens a browser for `user` on the site at `server.origin`, with the build's API origin and
 * `streamOrigin` bridged to `service`, and signs in; resolves to { page, sockets, close }, where
 * `sockets` lists this browser's bridged speech sockets (see `routeStreamToService`).
 */
export async function openSecondUser({ service, server, user, streamOrigin }) {
  const browser = await launchBrowser();
  try {
    await routeToService(browser.context, API_ORIGIN, service);
    await browser.context.route(`${server.origin}/desktop-api/update/**`, (route) =>
      route.fulfill({ status: 503, body: "updater off" }),
    );
    const sockets = await routeStreamToService(browser.context, streamOrigin, service);
    const page = await browser.context.newPage();
    await signInPage(page, server.origin, user);
    return { page, sockets, close: () => browser.close() };
  } catch (error) {
    await browser.close();
    throw error;
  }
}
