// Lets a browser context's speech-server sockets for the build's stream origin reach the running
// service, and keeps what went over them for the test to check. Needs Node's WebSocket
// (`--experimental-websocket` on Node 20).

/** Node's WebSocket refuses to send the close codes a browser may use; those close plainly. */
function closeQuietly(socket, code, reason) {
  try {
    socket.close(code, reason);
  } catch {
    socket.close();
  }
}

/**
 * Bridges every socket the pages open under `buildStreamOrigin` (the http(s) stream origin the
 * site was built with) to the same path on `service`. Resolves to the list of bridged sockets,
 * each { url, sent: [{ at, data }], received: [{ at, data }], closed: { code, reason } | null,
 * drop() }, where `data` is a string for text frames and a Buffer for binary ones and `drop`
 * cuts the connection as a network loss would. A frame of the page for which `holds(data)` is true
 * is recorded but never reaches the service, as if the network lost it.
 */
export async function routeStreamToService(
  context,
  buildStreamOrigin,
  service,
  { holds = () => false } = {},
) {
  const pageOrigin = buildStreamOrigin.replace(/^http/, "ws").replace(/\/+$/, "");
  const sockets = [];
  await context.routeWebSocket(
    (url) => url.href.startsWith(`${pageOrigin}/`),
    (route) => {
      const server = new WebSocket(service.streamOrigin + route.url().slice(pageOrigin.length));
      const record = {
        url: route.url(),
        sent: [],
        received: [],
        closed: null,
        drop() {
          server.onclose = null;
          server.close();
          route.close({ code: 1012, reason: "dropped by the test" });
        },
      };
      sockets.push(record);
      server.binaryType = "arraybuffer";
      const waiting = [];
      server.onopen = () => waiting.splice(0).forEach((data) => server.send(data));
      server.onmessage = (event) => {
        const data = typeof event.data === "string" ? event.data : Buffer.from(event.data);
        record.received.push({ at: Date.now(), data });
        route.send(data);
      };
      server.onclose = (event) => {
        record.closed = { code: event.code, reason: event.reason };
        // A connection lost without a close frame (1006) cannot be passed on as such.
        if (event.code === 1006) route.close();
        else route.close({ code: event.code, reason: event.reason });
      };
      route.onMessage((data) => {
        record.sent.push({ at: Date.now(), data });
        if (holds(data)) return;
        if (server.readyState === WebSocket.OPEN) server.send(data);
        else waiting.push(data);
      });
      route.onClose((code, reason) => closeQuietly(server, code, reason));
    },
  );
  return sockets;
}

/** The text frames of a bridged socket in one direction, parsed. */
export function jsonFrames(messages) {
  return messages
    .filter(({ data }) => typeof data === "string")
    .map(({ data }) => JSON.parse(data));
}
