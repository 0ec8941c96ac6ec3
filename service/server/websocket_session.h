#pragma once
// The server's SocketSession: one accepted WebSocket whose reads, writes and close all run on its
// connection's strand, so handlers may call it from any thread.

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "service/server/connection_places.h"
#include "service/server/socket_session.h"

namespace tavrel::service {

/// One accepted WebSocket; holds its connection's place until its reading ends.
class WebSocketSession final : public SocketSession,
                               public std::enable_shared_from_this<WebSocketSession> {
 public:
  WebSocketSession(boost::beast::websocket::stream<boost::beast::tcp_stream> stream,
                   std::string peer, ConnectionPlace place);

  void start(std::shared_ptr<SocketListener> next) override;
  void sendText(std::string text) override;
  void close(int code, std::string reason) override;
  const std::string& peer() const override { return peerAddress; }

  /// Call on the connection's strand once the handler that took the socket has returned: frames
  /// are read from then on, so the listener never hears one while that handler still sets it up.
  void handlerReturned();

 private:
  void startReading();
  void startWriting();
  static boost::asio::awaitable<void> writeAll(std::shared_ptr<WebSocketSession> self);
  boost::asio::awaitable<void> readAll();

  boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
  std::string peerAddress;
  // Given back once the socket is done, even while handlers still hold the session.
  std::optional<ConnectionPlace> place;
  std::shared_ptr<SocketListener> listener;
  bool handedOver = false;
  bool reading = false;
  std::deque<std::string> outgoing;
  bool writing = false;
  bool closeRequested = false;
  bool closeSent = false;
  boost::beast::websocket::close_reason closeReason;
};

}  // namespace tavrel::service
