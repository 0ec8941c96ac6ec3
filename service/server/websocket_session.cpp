#include "service/server/websocket_session.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>

namespace tavrel::service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

namespace {

constexpr auto asTuple = asio::as_tuple(asio::use_awaitable);

}  // namespace

WebSocketSession::WebSocketSession(websocket::stream<beast::tcp_stream> stream, std::string peer,
                                   ConnectionPlace connection)
    : ws(std::move(stream)), peerAddress(std::move(peer)), place(std::move(connection)) {}

void WebSocketSession::start(std::shared_ptr<SocketListener> next) {
  asio::post(ws.get_executor(), [self = shared_from_this(), next = std::move(next)] {
    self->listener = next;
    self->startReading();
  });
}

void WebSocketSession::handlerReturned() {
  handedOver = true;
  startReading();
}

void WebSocketSession::startReading() {
  if (!listener || !handedOver || reading) return;
  reading = true;
  asio::co_spawn(ws.get_executor(), readAll(), asio::detached);
}

void WebSocketSession::sendText(std::string text) {
  asio::post(ws.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
    if (self->closeRequested) return;
    self->outgoing.push_back(std::move(text));
    self->startWriting();
  });
}

void WebSocketSession::close(int code, std::string reason) {
  asio::post(ws.get_executor(), [self = shared_from_this(), code, reason = std::move(reason)] {
    if (self->closeRequested) return;
    self->closeRequested = true;
    self->closeReason.code = static_cast<std::uint16_t>(code);
    self->closeReason.reason = reason;
    self->startWriting();
  });
}

void WebSocketSession::startWriting() {
  if (writing) return;
  writing = true;
  asio::co_spawn(ws.get_executor(), writeAll(shared_from_this()), asio::detached);
}

// Sends queued frames, then the close frame once one was asked for.
asio::awaitable<void> WebSocketSession::writeAll(std::shared_ptr<WebSocketSession> self) {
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

asio::awaitable<void> WebSocketSession::readAll() {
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
  boost::system::error_code ignored;
  beast::get_lowest_layer(ws).socket().close(ignored);
  place.reset();
}

}  // namespace tavrel::service
