// The local annotation API for page tests. When devserve answers it, the tests use the real
// controller; while it is not wired (404), a stand-in written to the API's contract answers
// through Playwright routing instead. Either way the pages see the same replies.

const PREFIX = "/desktop-api/annotation/";

function screenList(count) {
  return Array.from({ length: count }, (_, index) => ({
    index,
    name: `Screen ${index + 1}`,
    x: index * 1920,
    y: 0,
    width: 1920,
    height: 1080,
    primary: index === 0,
  }));
}

function reply(route, status, body, contentType) {
  return route.fulfill({ status, contentType, body });
}

/** Answers the API on every page of `context` the way the host's controller does. */
async function installStandIn(context, screens) {
  const state = { open: false, drawing: false, screen: 0 };
  const list = screenList(screens);
  const text = (route, status, message) =>
    reply(route, status, `${message}\n`, "text/plain; charset=utf-8");
  await context.route(`**${PREFIX}**`, (route) => {
    const request = route.request();
    if (request.headers()["x-tavrel-desktop"] !== "1") return text(route, 403, "forbidden");
    let body = {};
    try {
      const raw = request.postData() ?? "";
      body = raw.trim() === "" ? {} : JSON.parse(raw);
    } catch {
      return text(route, 400, "bad request");
    }
    const operation = new URL(request.url()).pathname.slice(PREFIX.length);
    const inRange = (index) => Number.isInteger(index) && index >= 0 && index < list.length;
    switch (operation) {
      case "open":
        if (!state.open) {
          if (list.length === 0) return text(route, 503, "no screen");
          Object.assign(state, {
            open: true,
            drawing: false,
            screen: inRange(body.screen) ? body.screen : 0,
          });
        }
        break;
      case "draw":
        if (!state.open) return text(route, 409, "not open");
        state.drawing = body.enabled === true;
        break;
      case "screen":
        if (!state.open) return text(route, 409, "not open");
        if (!inRange(body.screen)) return text(route, 400, "bad screen");
        state.screen = body.screen;
        break;
      case "close":
        Object.assign(state, { open: false, drawing: false });
        break;
      case "state":
      case "share-bar":
      case "webcam-open":
      case "webcam-close":
        break;
      default:
        return text(route, 404, "404 page not found");
    }
    const json = JSON.stringify({ ...state, screens: list.length ? list : null });
    return reply(route, 200, `${json}\n`, "application/json");
  });
  return state;
}

async function post(origin, operation, body = {}) {
  return fetch(`${origin}${PREFIX}${operation}`, {
    method: "POST",
    headers: { "X-Tavrel-Desktop": "1" },
    body: JSON.stringify(body),
  });
}

/**
 * Makes the annotation API available to the pages of `context` with the drawing tools open, as
 * the host leaves them before it loads the overlay and toolbox. Resolves to "real" or "stand-in".
 */
export async function openAnnotationApi(context, origin, { screens = 1 } = {}) {
  const probe = await post(origin, "state");
  if (probe.status === 404) {
    const state = await installStandIn(context, screens);
    state.open = true;
    return "stand-in";
  }
  await post(origin, "close");
  const opened = await post(origin, "open");
  if (!opened.ok) throw new Error(`annotation open answered ${opened.status}`);
  return "real";
}
