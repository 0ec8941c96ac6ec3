#pragma once
// The stream origin's WebSockets: each meeting's owner socket and its viewers' sockets.

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/http.h"
#include "service/server/socket_session.h"
#include "service/stream/live_registry.h"

namespace tavrel::service {

/// Routes upgraded sockets to the owner or viewer handshake and keeps the live meetings.
class LiveSockets {
 public:
  /// Starts listening for meetings ended over REST and for lost access, and gives meetings left
  /// live by an earlier run their owners' reconnect grace.
  explicit LiveSockets(LiveContext context);
  LiveSockets(const LiveSockets&) = delete;
  LiveSockets& operator=(const LiveSockets&) = delete;

  /// Takes one accepted socket (the stream origin's SocketHandler). Never throws: a failure is
  /// logged and closes the socket with 1011.
  void accept(std::shared_ptr<SocketSession> socket, const http::Request& upgrade);

 private:
  LiveContext context;
  LiveRegistry registry;
  std::atomic<std::uint64_t> nextViewerId{1};
};

}  // namespace tavrel::service
