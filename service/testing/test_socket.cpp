#include "service/testing/test_socket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>
#include <stdexcept>

namespace tavrel::service::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

TestSocket::TestSocket(int port, const std::string& target) : ws(io) {
  beast::get_lowest_layer(ws).connect(
      asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)));
  ws.handshake("127.0.0.1:" + std::to_string(port), target);
  ws.read_message_max(0);
}

TestSocket::~TestSocket() {
  if (closed()) return;
  beast::error_code ignored;
  ws.close(websocket::close_code::normal, ignored);
}

void TestSocket::sendText(const std::string& text) {
  ws.text(true);
  ws.write(asio::buffer(text));
}

void TestSocket::sendAudio(std::span<const int16_t> samples) {
  sendBytes(std::string(reinterpret_cast<const char*>(samples.data()), samples.size_bytes()));
}

void TestSocket::sendBytes(const std::string& bytes) {
  ws.binary(true);
  ws.write(asio::buffer(bytes));
}

std::optional<nlohmann::json> TestSocket::next(std::chrono::milliseconds timeout) {
  while (!closed()) {
    std::optional<beast::error_code> result;
    buffer.clear();
    ws.async_read(buffer, [&](beast::error_code error, std::size_t) { result = error; });
    io.restart();
    io.run_for(timeout);
    if (!result) {
      // Cancelling a read ends the WebSocket, so a test that timed out cannot read on.
      beast::get_lowest_layer(ws).cancel();
      io.restart();
      io.run();
      closeCode = -1;
      return std::nullopt;
    }
    if (*result) {
      closeCode = ws.reason().code == websocket::close_code::none ? 1006 : ws.reason().code;
      return std::nullopt;
    }
    if (!ws.got_text()) continue;
    return nlohmann::json::parse(beast::buffers_to_string(buffer.data()));
  }
  return std::nullopt;
}

std::optional<nlohmann::json> TestSocket::waitFor(const std::string& type,
                                                  std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return std::nullopt;
    auto frame = next(left);
    if (!frame) return std::nullopt;
    if (frame->value("type", "") == type) return frame;
  }
}

int TestSocket::waitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!closed()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return -1;
    next(left);
  }
  return *closeCode;
}

void TestSocket::drop() {
  beast::error_code ignored;
  beast::get_lowest_layer(ws).socket().close(ignored);
  closeCode = 1006;
}

}  // namespace tavrel::service::testing
