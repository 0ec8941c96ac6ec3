#pragma once
// One Beast server for each of the service's origins: HTTP/1.1 requests go to a handler of the
// shared Request/Response shape, WebSocket upgrades to a socket handler.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/http.h"
#include "service/server/socket_session.h"

namespace tavrel::service {

/// Bounds on what one peer may send, and on how many may be connected.
struct ServerLimits {
  /// Largest request body; bigger ones get 413.
  std::size_t maxBodyBytes = 16 * 1024 * 1024;
  /// Largest WebSocket message.
  std::size_t maxMessageBytes = 1024 * 1024;
  /// How long a connection may stay silent between requests.
  std::chrono::seconds idleTimeout{60};
  /// How long a request's line and headers may take once it began (a new connection's first
  /// request: from the accept), so silent or trickling peers do not keep their places.
  std::chrono::seconds headerTimeout{10};
  /// Most connections open at once, WebSockets included; at the cap the server stops accepting
  /// until one closes. The service derives it from its open-file limit.
  std::size_t maxConnections = 256;
};

/// Answers one HTTP request on a handler thread; `peer` is the remote address.
using RequestHandler =
    std::function<void(http::Response&, const http::Request&, const std::string& peer)>;
/// Takes an accepted WebSocket and the request that opened it; must call `start` on it.
using SocketHandler =
    std::function<void(std::shared_ptr<SocketSession>, const http::Request& upgrade)>;

/// What the accept loop has done so far.
struct AcceptStatsForTesting {
  std::size_t openConnections = 0;
  /// Accepts that failed (for example with EMFILE when descriptors ran out).
  std::size_t failedAccepts = 0;
  /// Pauses taken after failed accepts before trying again.
  std::size_t backOffs = 0;
  /// True while the server is at its connection cap and not accepting.
  bool atCap = false;
};

/// Listens on one address and serves until the io_context stops. Connections are read and written
/// on the io_context's threads; `onRequest` and `onSocket` run on `handlers` (a worker pool), as
/// they may block on storage or password hashing, and the answer is written back on the
/// connection's own strand. Socket listeners are called on the io_context's threads.
class HttpServer {
 public:
  /// Binds `address` (port 0 picks a free one) and starts accepting; throws std::runtime_error
  /// naming the address when it cannot. Without `onSocket`, upgrades are answered 404.
  HttpServer(boost::asio::io_context& context, const boost::asio::ip::tcp::endpoint& address,
             boost::asio::any_io_executor handlers, RequestHandler onRequest,
             SocketHandler onSocket, ServerLimits limits);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// The bound address with its real port.
  boost::asio::ip::tcp::endpoint endpoint() const;

  AcceptStatsForTesting acceptStatsForTesting() const;

 private:
  struct State;
  std::shared_ptr<State> state;
};

/// Parses "HOST:PORT" ("[::1]:PORT" for IPv6); throws std::invalid_argument with the reason.
boost::asio::ip::tcp::endpoint parseEndpoint(const std::string& text);

}  // namespace tavrel::service
