// The server on loopback with handlers of its own: slow handlers do not hold other connections,
// the connection cap holds extra peers back until a place frees, silent peers lose their place,
// and failed accepts are followed by a pause instead of a spin.

#include "service/server/http_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "service/testing/test_socket.h"

namespace tavrel::service {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;

// Bounds every wait of these tests: reaching one is a failure, never a measurement.
constexpr auto patience = 10s;

// Polls `done` until it holds or `patience` passes.
template <typename Condition>
bool eventually(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Reads once `socket` has something to give (data or its end) within `patience`; timed_out
// otherwise.
std::size_t readSomeWithin(tcp::socket& socket, asio::mutable_buffer buffer,
                           boost::system::error_code& error) {
  pollfd readable{socket.native_handle(), POLLIN, 0};
  if (::poll(&readable, 1, std::chrono::milliseconds(patience).count()) != 1) {
    error = asio::error::timed_out;
    return 0;
  }
  return socket.read_some(buffer, error);
}

// What arrives on `socket` until `marker` has (or the server closes, or patience runs out).
std::string readSocketUntil(tcp::socket& socket, std::string_view marker) {
  std::string answer;
  char buffer[4096];
  boost::system::error_code error;
  while (answer.find(marker) == std::string::npos) {
    const std::size_t count = readSomeWithin(socket, asio::buffer(buffer), error);
    if (error) break;
    answer.append(buffer, count);
  }
  return answer;
}

// A blocking loopback connection.
class RawConnection {
 public:
  explicit RawConnection(unsigned short port) : socket(io) {
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
  }

  void send(const std::string& bytes) { asio::write(socket, asio::buffer(bytes)); }

  std::string readUntil(std::string_view marker) { return readSocketUntil(socket, marker); }

  // True when the server ends the connection before anything arrives; false when bytes arrive
  // or patience runs out.
  bool closedByServer() {
    char byte;
    boost::system::error_code error;
    readSomeWithin(socket, asio::buffer(&byte, 1), error);
    return error == asio::error::eof || error == asio::error::connection_reset;
  }

  void close() { socket.close(); }

 private:
  asio::io_context io;
  tcp::socket socket;
};

std::string request(const std::string& path, bool close) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         (close ? "Connection: close\r\n" : "") + "\r\n";
}

void answerText(http::Response& response, const std::string& text) {
  response.headers().set("Content-Type", "text/plain");
  response.writeHeader(200);
  response.write(text);
}

// One server on one I/O thread (so a handler run there would hold every connection) with a
// handler pool of two.
class HttpServerTest : public ::testing::Test {
 protected:
  void start(RequestHandler handler, ServerLimits limits = {}, SocketHandler onSocket = nullptr) {
    server = std::make_unique<HttpServer>(io, tcp::endpoint{asio::ip::make_address("127.0.0.1"), 0},
                                          handlers.get_executor(), std::move(handler),
                                          std::move(onSocket), limits);
    port = server->endpoint().port();
    ioThread = std::thread([this] { io.run(); });
  }

  void TearDown() override {
    work.reset();
    server.reset();
    io.stop();
    if (ioThread.joinable()) ioThread.join();
    handlers.join();
  }

  httplib::Result get(const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(patience);
    return client.Get(path);
  }

  asio::io_context io;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{
      asio::make_work_guard(io)};
  asio::thread_pool handlers{2};
  std::unique_ptr<HttpServer> server;
  unsigned short port = 0;
  std::thread ioThread;
};

// A handler that blocks until another request was answered: run on the I/O thread it would
// keep that request from ever being read.
TEST_F(HttpServerTest, SlowHandlerLeavesOtherConnectionsServed) {
  std::promise<void> slowStarted;
  std::promise<void> release;
  auto released = release.get_future().share();
  start([&](http::Response& response, const http::Request& request, const std::string&) {
    if (request.path == "/slow") {
      slowStarted.set_value();
      const bool freed = released.wait_for(patience) == std::future_status::ready;
      answerText(response, freed ? "slow" : "never released");
    } else {
      answerText(response, "fast");
    }
  });

  std::future<httplib::Result> slow =
      std::async(std::launch::async, [this] { return get("/slow"); });
  ASSERT_EQ(slowStarted.get_future().wait_for(patience), std::future_status::ready);
  const auto fast = get("/fast");
  release.set_value();
  ASSERT_TRUE(fast) << "the second request was never answered";
  EXPECT_EQ(fast->body, "fast");
  const auto slowAnswer = slow.get();
  ASSERT_TRUE(slowAnswer);
  EXPECT_EQ(slowAnswer->body, "slow");
}

// A socket's frames wait until the handler that accepted it has returned, so its listener is
// never called while that handler still sets it up (here: past a frame the client sent and a
// request answered on the same I/O thread).
TEST_F(HttpServerTest, SocketFramesWaitForTheAcceptingHandler) {
  struct Listener final : SocketListener {
    std::atomic<bool> handlerReturned{false};
    // Whether the accepting handler had returned when the first frame arrived.
    std::promise<bool> firstFrame;
    bool heard = false;
    void onText(std::string_view) override {
      if (!std::exchange(heard, true)) firstFrame.set_value(handlerReturned);
    }
    void onBinary(std::string_view) override {}
    void onClosed(int) override {}
  };
  const auto listener = std::make_shared<Listener>();
  std::promise<void> frameSent;
  auto sent = frameSent.get_future().share();
  start([](http::Response& response, const http::Request&,
           const std::string&) { answerText(response, "ok"); },
        {},
        [&](std::shared_ptr<SocketSession> socket, const http::Request&) {
          socket->start(listener);
          socket->sendText(R"({"type":"ready"})");
          sent.wait_for(patience);
          listener->handlerReturned = true;
        });

  testing::TestSocket client(port, "/socket");
  ASSERT_TRUE(client.waitFor("ready"));
  client.sendText(R"({"type":"early"})");
  const auto between = get("/between");
  ASSERT_TRUE(between);
  frameSent.set_value();
  auto heard = listener->firstFrame.get_future();
  ASSERT_EQ(heard.wait_for(patience), std::future_status::ready);
  EXPECT_TRUE(heard.get());
}

// A handler that throws answers 500 and the server goes on.
TEST_F(HttpServerTest, ThrowingHandlerAnswersInternalError) {
  start([](http::Response& response, const http::Request& request, const std::string&) {
    if (request.path == "/throw") throw std::runtime_error("broken route");
    answerText(response, "fine");
  });
  const auto broken = get("/throw");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->status, 500);
  const auto fine = get("/fine");
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->body, "fine");
}

// At the cap the server stops accepting: a peer beyond it waits in the backlog while the open
// connections are still served, and is served once one of them closes.
TEST_F(HttpServerTest, PeerBeyondTheCapWaitsForAPlace) {
  start([](http::Response& response, const http::Request& request,
           const std::string&) { answerText(response, request.path); },
        ServerLimits{.headerTimeout = 60s, .maxConnections = 2});
  RawConnection first(port);
  RawConnection second(port);
  ASSERT_TRUE(eventually([&] { return server->acceptStatsForTesting().atCap; }));

  RawConnection waiting(port);
  waiting.send(request("/waiting", true));
  first.send(request("/first", false));
  EXPECT_NE(first.readUntil("/first").find("200 OK"), std::string::npos);
  const auto atCap = server->acceptStatsForTesting();
  EXPECT_EQ(atCap.openConnections, 2u);
  EXPECT_TRUE(atCap.atCap);

  second.close();
  EXPECT_NE(waiting.readUntil("/waiting").find("200 OK"), std::string::npos);
  first.close();
  ASSERT_TRUE(eventually([&] { return server->acceptStatsForTesting().openConnections == 0; }));
  const auto after = get("/after");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->body, "/after");
  EXPECT_EQ(server->acceptStatsForTesting().failedAccepts, 0u);
}

// Headers that do not arrive in time cost the peer its connection, on the first request and on
// a later one; otherwise a silent peer would keep its place for the whole idle timeout.
TEST_F(HttpServerTest, SlowHeadersLoseTheConnection) {
  start([](http::Response& response, const http::Request&,
           const std::string&) { answerText(response, "ok"); },
        ServerLimits{.idleTimeout = 600s, .headerTimeout = 1s});
  const struct {
    const char* name;
    bool answeredBefore;
    std::string partial;
  } cases[] = {
      {"silent from the start", false, ""},
      {"half a first request", false, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"},
      {"half a second request", true, "GET / HTTP/1.1\r\nHo"},
  };
  for (const auto& c : cases) {
    RawConnection peer(port);
    if (c.answeredBefore) {
      peer.send(request("/", false));
      ASSERT_NE(peer.readUntil("\r\n\r\nok").find("200 OK"), std::string::npos) << c.name;
    }
    if (!c.partial.empty()) peer.send(c.partial);
    EXPECT_TRUE(peer.closedByServer()) << c.name;
  }
  const auto after = get("/");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->body, "ok");
}

// Out of descriptors, accept fails at once for as long as the pending peer waits; each failure
// must be followed by a pause, and the peer is served once descriptors are free again. Runs in a
// child process, whose descriptor limit it lowers.
TEST(HttpServerAccept, BacksOffWhileDescriptorsRunOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const auto require = [](bool holds, const char* what) {
          if (!holds) {
            std::fprintf(stderr, "failed: %s\n", what);
            std::_Exit(1);
          }
        };
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = std::min<rlim_t>(files.rlim_cur, 256);
        require(setrlimit(RLIMIT_NOFILE, &files) == 0, "lower the descriptor limit");

        asio::io_context io;
        auto work = asio::make_work_guard(io);
        asio::thread_pool handlers{1};
        HttpServer server(
            io, {asio::ip::make_address("127.0.0.1"), 0}, handlers.get_executor(),
            [](http::Response& response, const http::Request&, const std::string&) {
              answerText(response, "served");
            },
            nullptr, ServerLimits{});
        std::thread ioThread([&io] { io.run(); });

        asio::io_context clientIo;
        tcp::socket client(clientIo);
        client.open(tcp::v4());
        std::vector<int> filler;
        for (int fd; (fd = dup(STDIN_FILENO)) >= 0;) filler.push_back(fd);
        require(errno == EMFILE, "run out of descriptors");
        client.connect({asio::ip::make_address("127.0.0.1"), server.endpoint().port()});

        require(eventually([&] { return server.acceptStatsForTesting().backOffs >= 3; }),
                "pause after failed accepts");
        const auto stats = server.acceptStatsForTesting();
        require(stats.failedAccepts <= stats.backOffs + 1, "one pause per failed accept");

        for (const int fd : filler) close(fd);
        asio::write(client, asio::buffer(request("/", true)));
        require(readSocketUntil(client, "served").find("served") != std::string::npos,
                "serve the peer afterwards");
        io.stop();
        ioThread.join();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tavrel::service
