#include "service/server/http_server.h"

#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <stdexcept>
#include <tuple>

#include "base/log.h"
#include "base/text.h"
#include "service/server/connection_places.h"
#include "service/server/websocket_session.h"

namespace tavrel::service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

namespace {

constexpr auto asTuple = asio::as_tuple(asio::use_awaitable);
using BeastRequest = bhttp::request<bhttp::string_body>;

std::string peerOf(const tcp::socket& socket) {
  boost::system::error_code error;
  const auto remote = socket.remote_endpoint(error);
  return error ? std::string("unknown") : remote.address().to_string();
}

// Converts a parsed request; nullopt when its path cannot be percent-decoded.
std::optional<http::Request> toRequest(const BeastRequest& request) {
  http::Request converted;
  converted.method = std::string(request.method_string());
  const std::string_view target = request.target();
  const std::size_t question = target.find('?');
  const auto path = text::percentUnescape(target.substr(0, question));
  if (!path || path->empty() || path->front() != '/') return std::nullopt;
  converted.path = *path;
  if (question != std::string_view::npos) converted.rawQuery = target.substr(question + 1);
  for (const auto& field : request) {
    converted.headers.add(field.name_string(), field.value());
  }
  converted.body = request.body();
  return converted;
}

bhttp::response<bhttp::string_body> toBeast(const http::Response& answer, unsigned version,
                                            bool keepAlive) {
  bhttp::response<bhttp::string_body> response{static_cast<bhttp::status>(answer.status()),
                                               version};
  for (const auto& [name, value] : answer.headers().fields()) {
    response.insert(name, value);
  }
  response.body().assign(answer.body());
  response.keep_alive(keepAlive);
  response.prepare_payload();
  return response;
}

http::Response plainError(int status, std::string_view message) {
  http::Response response;
  http::writeTextError(response, status, message);
  return response;
}

// Runs `work` on `handlers` and resumes on the caller's executor; false when it threw (logged).
template <typename Work>
asio::awaitable<bool> runOn(const asio::any_io_executor& handlers, Work work) {
  const bool done = co_await asio::co_spawn(
      handlers,
      [&work]() -> asio::awaitable<bool> {
        try {
          work();
          co_return true;
        } catch (const std::exception& error) {
          logLine(std::string("server: handler failed: ") + error.what());
          co_return false;
        }
      },
      asio::use_awaitable);
  co_return done;
}

// Waits for the first byte of the next request on a kept-alive connection; false when the peer
// closed or stayed silent for `idle`.
asio::awaitable<bool> nextRequestBegins(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                        std::chrono::seconds idle) {
  if (buffer.size() > 0) co_return true;
  stream.expires_after(idle);
  auto [error, read] = co_await stream.async_read_some(buffer.prepare(4096), asTuple);
  buffer.commit(read);
  co_return !error;
}

// After a failed accept (descriptors ran out, say) the listener stays readable: wait before the
// next try, longer while failures go on.
constexpr auto firstBackOff = std::chrono::milliseconds(50);
constexpr auto longestBackOff = std::chrono::seconds(1);

}  // namespace

struct HttpServer::State : std::enable_shared_from_this<HttpServer::State> {
  State(asio::io_context& context, asio::any_io_executor handlerExecutor, RequestHandler request,
        SocketHandler socket, ServerLimits bounds)
      : io(context),
        acceptor(asio::make_strand(context)),
        roomFreed(acceptor.get_executor()),
        backOff(acceptor.get_executor()),
        handlers(std::move(handlerExecutor)),
        onRequest(std::move(request)),
        onSocket(std::move(socket)),
        limits(bounds) {}

  asio::awaitable<void> acceptAll() {
    auto self = shared_from_this();
    auto pause = std::chrono::steady_clock::duration(firstBackOff);
    while (acceptor.is_open()) {
      if (open >= limits.maxConnections) {
        atCap = true;
        roomFreed.expires_at(asio::steady_timer::time_point::max());
        co_await roomFreed.async_wait(asTuple);
        atCap = false;
        continue;
      }
      auto [error, socket] = co_await acceptor.async_accept(asio::make_strand(io), asTuple);
      if (error == asio::error::operation_aborted) co_return;
      if (error) {
        if (pause == firstBackOff)
          logLine("server: accept failed, backing off: " + error.message());
        ++failedAccepts;
        ++backOffs;
        backOff.expires_after(pause);
        co_await backOff.async_wait(asTuple);
        pause = std::min<std::chrono::steady_clock::duration>(pause * 2, longestBackOff);
        continue;
      }
      pause = firstBackOff;
      ++open;
      auto executor = socket.get_executor();
      asio::co_spawn(executor, serveConnection(self, std::move(socket), takePlace()),
                     asio::detached);
    }
  }

  // The place of a connection just accepted; its release wakes a loop waiting at the cap.
  ConnectionPlace takePlace() {
    return ConnectionPlace([self = shared_from_this()] {
      asio::post(self->acceptor.get_executor(), [self] {
        --self->open;
        self->roomFreed.cancel();
      });
    });
  }

  static asio::awaitable<void> serveConnection(std::shared_ptr<State> self, tcp::socket socket,
                                               ConnectionPlace place) {
    const std::string peer = peerOf(socket);
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    for (bool first = true;; first = false) {
      if (!first && !co_await nextRequestBegins(stream, buffer, self->limits.idleTimeout)) break;
      bhttp::request_parser<bhttp::string_body> parser;
      parser.body_limit(self->limits.maxBodyBytes);
      stream.expires_after(self->limits.headerTimeout);
      auto [error, read] = co_await bhttp::async_read_header(stream, buffer, parser, asTuple);
      if (!error && !parser.is_done()) {
        stream.expires_after(self->limits.idleTimeout);
        std::tie(error, read) = co_await bhttp::async_read(stream, buffer, parser, asTuple);
      }
      if (error == bhttp::error::body_limit) {
        co_await writeAnswer(stream, plainError(413, "request body too large"), 11, false);
        break;
      }
      if (error) break;
      BeastRequest request = parser.release();
      if (websocket::is_upgrade(request) && self->onSocket) {
        co_await acceptSocket(self, std::move(stream), std::move(request), peer, std::move(place));
        co_return;
      }
      const bool keepAlive = request.keep_alive();
      http::Response answer;
      if (auto converted = toRequest(request)) {
        if (!co_await runOn(self->handlers, [&] { self->onRequest(answer, *converted, peer); })) {
          answer = plainError(500, "internal error");
        }
      } else {
        answer = plainError(400, "malformed request path");
      }
      if (!co_await writeAnswer(stream, answer, request.version(), keepAlive) || !keepAlive) break;
    }
    boost::system::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  static asio::awaitable<bool> writeAnswer(beast::tcp_stream& stream, const http::Response& answer,
                                           unsigned version, bool keepAlive) {
    auto response = toBeast(answer, version, keepAlive);
    auto [error, written] = co_await bhttp::async_write(stream, response, asTuple);
    co_return !error;
  }

  static asio::awaitable<void> acceptSocket(std::shared_ptr<State> self, beast::tcp_stream stream,
                                            BeastRequest request, std::string peer,
                                            ConnectionPlace place) {
    const auto converted = toRequest(request);
    if (!converted) co_return;
    stream.expires_never();
    websocket::stream<beast::tcp_stream> ws(std::move(stream));
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws.read_message_max(self->limits.maxMessageBytes);
    auto [error] = co_await ws.async_accept(request, asTuple);
    if (error) co_return;
    auto session =
        std::make_shared<WebSocketSession>(std::move(ws), std::move(peer), std::move(place));
    if (!co_await runOn(self->handlers, [&] { self->onSocket(session, *converted); })) {
      session->close(1011, "internal error");
    }
    session->handlerReturned();
  }

  asio::io_context& io;
  tcp::acceptor acceptor;
  // Cancelled when a connection closes, to wake an accept loop waiting at the cap.
  asio::steady_timer roomFreed;
  asio::steady_timer backOff;
  asio::any_io_executor handlers;
  RequestHandler onRequest;
  SocketHandler onSocket;
  ServerLimits limits;
  // Changed on the acceptor's strand only; atomic so tests may read them.
  std::atomic<std::size_t> open{0};
  std::atomic<std::size_t> failedAccepts{0};
  std::atomic<std::size_t> backOffs{0};
  std::atomic<bool> atCap{false};
};

HttpServer::HttpServer(asio::io_context& context, const tcp::endpoint& address,
                       asio::any_io_executor handlers, RequestHandler onRequest,
                       SocketHandler onSocket, ServerLimits limits)
    : state(std::make_shared<State>(context, std::move(handlers), std::move(onRequest),
                                    std::move(onSocket), limits)) {
  boost::system::error_code error;
  auto& acceptor = state->acceptor;
  if (!acceptor.open(address.protocol(), error)) {
    acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!acceptor.bind(address, error))
      acceptor.listen(asio::socket_base::max_listen_connections, error);
  }
  if (error) {
    throw std::runtime_error("cannot listen on " + address.address().to_string() + ":" +
                             std::to_string(address.port()) + ": " + error.message());
  }
  asio::co_spawn(state->acceptor.get_executor(), state->acceptAll(), asio::detached);
}

HttpServer::~HttpServer() {
  asio::post(state->acceptor.get_executor(), [state = state] {
    boost::system::error_code ignored;
    state->acceptor.close(ignored);
    state->roomFreed.cancel();
    state->backOff.cancel();
  });
}

tcp::endpoint HttpServer::endpoint() const {
  return state->acceptor.local_endpoint();
}

AcceptStatsForTesting HttpServer::acceptStatsForTesting() const {
  return {state->open, state->failedAccepts, state->backOffs, state->atCap};
}

tcp::endpoint parseEndpoint(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) throw std::invalid_argument("expected HOST:PORT, got " + text);
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::string port = text.substr(colon + 1);
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos || std::stoul(port) > 65535) {
    throw std::invalid_argument("bad port in " + text);
  }
  if (host == "localhost") host = "127.0.0.1";
  boost::system::error_code error;
  const auto address = asio::ip::make_address(host, error);
  if (error) throw std::invalid_argument("bad address in " + text + ": " + host);
  return {address, static_cast<unsigned short>(std::stoul(port))};
}

}  // namespace tavrel::service
