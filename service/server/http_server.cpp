#include "service/server/http_server.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <stdexcept>

#include "base/text.h"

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

// One accepted WebSocket. Everything it does runs on its connection's strand.
class WebSocketSession final : public SocketSession,
                               public std::enable_shared_from_this<WebSocketSession> {
 public:
  WebSocketSession(websocket::stream<beast::tcp_stream> stream, std::string peer)
      : ws(std::move(stream)), peerAddress(std::move(peer)) {}

  void start(std::shared_ptr<SocketListener> next) override {
    asio::post(ws.get_executor(), [self = shared_from_this(), next = std::move(next)] {
      self->listener = next;
      asio::co_spawn(self->ws.get_executor(), self->readAll(), asio::detached);
    });
  }

  void sendText(std::string text) override {
    asio::post(ws.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
      if (self->closeRequested) return;
      self->outgoing.push_back(std::move(text));
      self->startWriting();
    });
  }

  void close(int code, std::string reason) override {
    asio::post(ws.get_executor(), [self = shared_from_this(), code, reason = std::move(reason)] {
      if (self->closeRequested) return;
      self->closeRequested = true;
      self->closeReason.code = static_cast<std::uint16_t>(code);
      self->closeReason.reason = reason;
      self->startWriting();
    });
  }

  const std::string& peer() const override { return peerAddress; }

 private:
  void startWriting() {
    if (writing) return;
    writing = true;
    asio::co_spawn(ws.get_executor(), writeAll(shared_from_this()), asio::detached);
  }

  // Sends queued frames, then the close frame once one was asked for.
  static asio::awaitable<void> writeAll(std::shared_ptr<WebSocketSession> self) {
    while (!self->outgoing.empty()) {
      self->ws.text(true);
      auto [error, sent] =
          co_await self->ws.async_write(asio::buffer(self->outgoing.front()), asTuple);
      self->outgoing.pop_front();
      if (error) {
        self->outgoing.clear();
        break;
      }
    }
    if (self->closeRequested && !self->closeSent && self->ws.is_open()) {
      self->closeSent = true;
      co_await self->ws.async_close(self->closeReason, asTuple);
    }
    self->writing = false;
  }

  asio::awaitable<void> readAll() {
    auto self = shared_from_this();
    beast::flat_buffer buffer;
    for (;;) {
      auto [error, received] = co_await ws.async_read(buffer, asTuple);
      if (error) break;
      const std::string_view data(static_cast<const char*>(buffer.data().data()),
                                  buffer.data().size());
      if (ws.got_text()) {
        listener->onText(data);
      } else {
        listener->onBinary(data);
      }
      buffer.consume(buffer.size());
    }
    closeRequested = true;
    const int code = ws.reason().code == websocket::close_code::none
                         ? (closeSent ? closeReason.code : 1006)
                         : ws.reason().code;
    listener->onClosed(code);
    listener.reset();
  }

  websocket::stream<beast::tcp_stream> ws;
  std::string peerAddress;
  std::shared_ptr<SocketListener> listener;
  std::deque<std::string> outgoing;
  bool writing = false;
  bool closeRequested = false;
  bool closeSent = false;
  websocket::close_reason closeReason;
};

}  // namespace

struct HttpServer::State : std::enable_shared_from_this<HttpServer::State> {
  State(asio::io_context& context, RequestHandler request, SocketHandler socket,
        ServerLimits bounds)
      : io(context),
        acceptor(context),
        onRequest(std::move(request)),
        onSocket(std::move(socket)),
        limits(bounds) {}

  asio::awaitable<void> acceptAll() {
    auto self = shared_from_this();
    for (;;) {
      auto [error, socket] = co_await acceptor.async_accept(asio::make_strand(io), asTuple);
      if (error == asio::error::operation_aborted) co_return;
      if (error) continue;
      auto executor = socket.get_executor();
      asio::co_spawn(executor, serveConnection(self, std::move(socket)), asio::detached);
    }
  }

  static asio::awaitable<void> serveConnection(std::shared_ptr<State> self, tcp::socket socket) {
    const std::string peer = peerOf(socket);
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    for (;;) {
      bhttp::request_parser<bhttp::string_body> parser;
      parser.body_limit(self->limits.maxBodyBytes);
      stream.expires_after(self->limits.idleTimeout);
      auto [error, read] = co_await bhttp::async_read(stream, buffer, parser, asTuple);
      if (error == bhttp::error::body_limit) {
        co_await writeAnswer(stream, plainError(413, "request body too large"), 11, false);
        break;
      }
      if (error) break;
      BeastRequest request = parser.release();
      if (websocket::is_upgrade(request) && self->onSocket) {
        co_await acceptSocket(self, std::move(stream), std::move(request), peer);
        co_return;
      }
      const bool keepAlive = request.keep_alive();
      http::Response answer;
      if (auto converted = toRequest(request)) {
        self->onRequest(answer, *converted, peer);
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
                                            BeastRequest request, std::string peer) {
    const auto converted = toRequest(request);
    if (!converted) co_return;
    stream.expires_never();
    websocket::stream<beast::tcp_stream> ws(std::move(stream));
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws.read_message_max(self->limits.maxMessageBytes);
    auto [error] = co_await ws.async_accept(request, asTuple);
    if (error) co_return;
    self->onSocket(std::make_shared<WebSocketSession>(std::move(ws), std::move(peer)), *converted);
  }

  asio::io_context& io;
  tcp::acceptor acceptor;
  RequestHandler onRequest;
  SocketHandler onSocket;
  ServerLimits limits;
};

HttpServer::HttpServer(asio::io_context& context, const tcp::endpoint& address,
                       RequestHandler onRequest, SocketHandler onSocket, ServerLimits limits)
    : state(std::make_shared<State>(context, std::move(onRequest), std::move(onSocket), limits)) {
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
  asio::co_spawn(context, state->acceptAll(), asio::detached);
}

HttpServer::~HttpServer() {
  asio::post(state->acceptor.get_executor(), [state = state] {
    boost::system::error_code ignored;
    state->acceptor.close(ignored);
  });
}

tcp::endpoint HttpServer::endpoint() const {
  return state->acceptor.local_endpoint();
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
