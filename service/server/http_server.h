#pragma once
// One Beast server for each of the service's origins: HTTP/1.1 requests go to a handler of the
// shared Request/Response shape, WebSocket upgrades to a socket handler.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/http.h"
#include "service/server/socket_session.h"

namespace tavrel::service {

/// Bounds on what one peer may send.
struct ServerLimits {
  /// Largest request body; bigger ones get 413.
  std::size_t maxBodyBytes = 16 * 1024 * 1024;
  /// Largest WebSocket message.
  std::size_t maxMessageBytes = 1024 * 1024;
  /// How long a connection may stay silent between requests.
  std::chrono::seconds idleTimeout{60};
};

/// Answers one HTTP request on a server thread; `peer` is the remote address.
using RequestHandler =
    std::function<void(http::Response&, const http::Request&, const std::string& peer)>;
/// Takes an accepted WebSocket and the request that opened it; must call `start` on it.
using SocketHandler =
    std::function<void(std::shared_ptr<SocketSession>, const http::Request& upgrade)>;

/// Listens on one address and serves until the io_context stops.
class HttpServer {
 public:
  /// Binds `address` (port 0 picks a free one) and starts accepting; throws std::runtime_error
  /// naming the address when it cannot. Without `onSocket`, upgrades are answered 404.
  HttpServer(boost::asio::io_context& context, const boost::asio::ip::tcp::endpoint& address,
             RequestHandler onRequest, SocketHandler onSocket, ServerLimits limits);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// The bound address with its real port.
  boost::asio::ip::tcp::endpoint endpoint() const;

 private:
  struct State;
  std::shared_ptr<State> state;
};

/// Parses "HOST:PORT" ("[::1]:PORT" for IPv6); throws std::invalid_argument with the reason.
boost::asio::ip::tcp::endpoint parseEndpoint(const std::string& text);

}  // namespace tavrel::service
