#pragma once
// A WebSocket client for tests of the stream origin: it connects with a query, sends text and
// audio, and reads JSON frames or the close code with a timeout.

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

namespace tavrel::service::testing {

using namespace std::chrono_literals;

/// One client socket on loopback; every call blocks the calling thread.
class TestSocket {
 public:
  /// Opens ws://127.0.0.1:`port``target`; throws when the upgrade fails.
  TestSocket(int port, const std::string& target);
  ~TestSocket();
  TestSocket(const TestSocket&) = delete;
  TestSocket& operator=(const TestSocket&) = delete;

  void sendText(const std::string& text);
  void sendJson(const nlohmann::json& frame) { sendText(frame.dump()); }
  /// Sends samples as one binary message of little-endian 16-bit values.
  void sendAudio(std::span<const int16_t> samples);
  /// Sends raw bytes as one binary message.
  void sendBytes(const std::string& bytes);

  /// The next text frame as JSON; none when the socket closed or `timeout` passed.
  std::optional<nlohmann::json> next(std::chrono::milliseconds timeout = 10s);
  /// Skips frames until one of `type` arrives; none when the socket closed or `timeout` passed.
  std::optional<nlohmann::json> waitFor(const std::string& type,
                                        std::chrono::milliseconds timeout = 10s);
  /// Reads until the server closes; its close code, or -1 when `timeout` passed first.
  int waitClosed(std::chrono::milliseconds timeout = 10s);
  /// Drops the connection without a close handshake, as a lost network would.
  void drop();
  /// True once the server closed the socket.
  bool closed() const { return closeCode.has_value(); }

 private:
  boost::asio::io_context io;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
  boost::beast::flat_buffer buffer;
  std::optional<int> closeCode;
};

}  // namespace tavrel::service::testing
