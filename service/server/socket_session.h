#pragma once
// What the stream origin's handlers see of one WebSocket: they send frames and close it from any
// thread, and hear about incoming frames and the end through a listener.

#include <memory>
#include <string>
#include <string_view>

namespace tavrel::service {

/// Receives one socket's events, in order, on a server thread. Must not block.
class SocketListener {
 public:
  virtual ~SocketListener() = default;
  /// A text frame arrived.
  virtual void onText(std::string_view text) = 0;
  /// A binary frame arrived.
  virtual void onBinary(std::string_view bytes) = 0;
  /// The socket ended, by either side; `code` is the close code (1006 when none was sent). Last
  /// call, made once.
  virtual void onClosed(int code) = 0;
};

/// One accepted WebSocket.
class SocketSession {
 public:
  virtual ~SocketSession() = default;
  /// Starts reading with `listener`; call once, from the accepting handler or later. No frame
  /// reaches the listener before the accepting handler has returned.
  virtual void start(std::shared_ptr<SocketListener> listener) = 0;
  /// Queues a text frame; frames go out in order. Ignored once the socket is closing.
  virtual void sendText(std::string text) = 0;
  /// Sends the queued frames, then a close frame with `code` and `reason`.
  virtual void close(int code, std::string reason) = 0;
  /// The peer's address, for logs and throttling.
  virtual const std::string& peer() const = 0;
};

}  // namespace tavrel::service
