#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <thread>

#include "host/file_server.h"
#include "host/router.h"
#include "host/site.h"
#include "tools/devserve/bridge.h"
#include "tools/devserve/options.h"

namespace tavrel::devserve {
namespace {

// A real server on a loopback port picked by the system, serving a small router.
class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    const FileTree site = FileTree::fromFiles({
        {"index.html", "<p>home</p>"},
        {"404.html", "<p>missing</p>"},
        {"digits.txt", "0123456789"},
    });
    const auto echo = [](http::Response& response, const http::Request& request) {
      response.headers().add("X-Method", request.method);
      response.headers().add("X-Path", request.path);
      response.headers().add("X-Marker", request.headers.get("X-Tavrel-Desktop"));
      response.headers().add("X-Twice", "first");
      response.headers().add("X-Twice", "second");
      response.writeHeader(207);
      // The query travels back in the body: httplib 0.11 percent-decodes header values.
      response.write("query:" + request.rawQuery + " body:" + request.body);
    };
    router_ =
        newRouter({"media", echo, notFoundHandler(), notFoundHandler(), frontendHandler(site)});
    serveAll(server_, router_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }

  void TearDown() override {
    server_.stop();
    thread_.join();
  }

  httplib::Client client() {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    client.set_url_encode(false);
    return client;
  }

  // Sends `request` as it is on a new connection and returns the answer's bytes up to the end of
  // its headers plus `bodyBytes`; empty when nothing came within two seconds.
  std::string exchangeRaw(const std::string& request, std::size_t bodyBytes) const {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    const timeval wait{2, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(sock, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (;;) {
        const std::size_t end = answer.find("\r\n\r\n");
        if (end != std::string::npos && answer.size() >= end + 4 + bodyBytes) break;
        const ssize_t got = recv(sock, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
      }
    }
    close(sock);
    return answer;
  }

  http::Handler router_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Requests arrive with their method, decoded path, raw query, fields and body; answers leave
// with their status, every field (repeated ones too) and body.
TEST_F(Loopback, TranslatesRequestsAndAnswers) {
  auto http = client();
  const auto result =
      http.Post("/desktop-api/annotation/op%20en?lang=ja&x=%2F",
                httplib::Headers{{"X-Tavrel-Desktop", "1"}}, "{\"a\":1}", "application/json");
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->status, 207);
  EXPECT_EQ(result->body, "query:lang=ja&x=%2F body:{\"a\":1}");
  EXPECT_EQ(result->get_header_value("X-Method"), "POST");
  EXPECT_EQ(result->get_header_value("X-Path"), "/desktop-api/annotation/op en");
  EXPECT_EQ(result->get_header_value("X-Marker"), "1");
  EXPECT_EQ(result->get_header_value_count("X-Twice"), 2u);
  EXPECT_EQ(result->get_header_value("X-Twice", 0), "first");
  EXPECT_EQ(result->get_header_value("X-Twice", 1), "second");
}

// Files keep their length and type; HEAD has the same length and no body; a range is cut once,
// by the file server; a missing route gets the site's 404 page.
TEST_F(Loopback, FilesHeadRangesAndNotFound) {
  auto http = client();
  const auto whole = http.Get("/digits.txt");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, "0123456789");
  EXPECT_EQ(whole->get_header_value_count("Content-Length"), 1u);
  EXPECT_EQ(whole->get_header_value("Content-Length"), "10");
  EXPECT_EQ(whole->get_header_value("Content-Type"), "text/plain; charset=utf-8");

  const auto head = http.Head("/digits.txt");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->body, "");
  EXPECT_EQ(head->get_header_value_count("Content-Length"), 1u);
  EXPECT_EQ(head->get_header_value("Content-Length"), "10");

  const auto range = http.Get("/digits.txt", httplib::Headers{{"Range", "bytes=2-4"}});
  ASSERT_TRUE(range);
  EXPECT_EQ(range->status, 206);
  EXPECT_EQ(range->body, "234");
  EXPECT_EQ(range->get_header_value("Content-Range"), "bytes 2-4/10");
  EXPECT_EQ(range->get_header_value_count("Content-Length"), 1u);

  const auto multi = http.Get("/digits.txt", httplib::Headers{{"Range", "bytes=0-0,9-9"}});
  ASSERT_TRUE(multi);
  EXPECT_EQ(multi->status, 206);
  EXPECT_EQ(multi->get_header_value("Content-Length"), std::to_string(multi->body.size()));
  EXPECT_NE(multi->body.find("Content-Range: bytes 9-9/10\r\n"), std::string::npos);

  const auto missing = http.Get("/nowhere");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, "<p>missing</p>");
  EXPECT_EQ(missing->get_header_value("Content-Type"), "text/html; charset=utf-8");
}

// A POST with neither Content-Length nor chunked encoding (curl -X POST) has an empty body and
// reaches the handler at once.
TEST_F(Loopback, PostWithoutLengthHasAnEmptyBody) {
  const std::string answer =
      exchangeRaw("POST /desktop-api/annotation/state HTTP/1.1\r\nHost: x\r\n\r\n", 12);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 207")) << answer;
  EXPECT_TRUE(answer.ends_with("query: body:")) << answer;
}

// A Range header that httplib cannot parse reaches the router, so the harness answers exactly as
// the app does.
TEST_F(Loopback, UnparsableRangesAreTheRoutersToAnswer) {
  auto http = client();
  for (const char* range : {"bytes=x", "pages=0-1", "bytes=-", "bytes=1-2,x", "bytes=9-1"}) {
    http::Request request;
    request.path = "/digits.txt";
    request.headers.add("Range", range);
    http::Response expected;
    router_(expected, request);

    const auto result = http.Get("/digits.txt", httplib::Headers{{"Range", range}});
    ASSERT_TRUE(result) << range;
    EXPECT_EQ(result->status, expected.status()) << range;
    EXPECT_EQ(result->body, expected.body()) << range;
    EXPECT_EQ(result->get_header_value("Content-Range"), expected.headers().get("Content-Range"))
        << range;
  }
}

// Requests on several connections at once are answered side by side, each with its own body
// (run under ThreadSanitizer to check the handlers share nothing mutable).
TEST_F(Loopback, ServesConcurrentRequests) {
  constexpr int workers = 6;
  constexpr int requestsEach = 20;
  std::vector<std::thread> threads;
  std::vector<int> wrong(workers, 0);
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([this, w, &wrong] {
      auto http = client();
      for (int i = 0; i < requestsEach; ++i) {
        const std::string range = "bytes=" + std::to_string(i % 10) + "-" + std::to_string(i % 10);
        const auto single = http.Get("/digits.txt", httplib::Headers{{"Range", range}});
        const auto multi = http.Get("/digits.txt", httplib::Headers{{"Range", "bytes=0-0,-1"}});
        if (!single || single->body != std::to_string(i % 10) || !multi || multi->status != 206) {
          ++wrong[w];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(workers, 0));
}

// The harness's command line: both value syntaxes, port 0, and every usage error.
TEST(DevserveOptions, Parse) {
  struct Case {
    std::vector<std::string> args;
    std::string host;  // empty when a usage error is expected
    int port;
    int screens;
  };
  const Case cases[] = {
      {{"--listen", "127.0.0.1:0"}, "127.0.0.1", 0, 1},
      {{"--listen=localhost:8080", "--screens=2"}, "localhost", 8080, 2},
      {{"--screens", "3", "--listen", "0.0.0.0:9"}, "0.0.0.0", 9, 3},
      {{}, "", 0, 0},
      {{"--listen"}, "", 0, 0},
      {{"--listen", "127.0.0.1"}, "", 0, 0},
      {{"--listen", ":80"}, "", 0, 0},
      {{"--listen", "127.0.0.1:70000"}, "", 0, 0},
      {{"--listen", "127.0.0.1:x"}, "", 0, 0},
      {{"--listen", "127.0.0.1:0", "--screens", "0"}, "", 0, 0},
      {{"--listen", "127.0.0.1:0", "--screens", "two"}, "", 0, 0},
      {{"--listen", "127.0.0.1:0", "--verbose"}, "", 0, 0},
  };
  for (const auto& c : cases) {
    const OptionsParse parsed = parseOptions(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    if (c.host.empty()) {
      EXPECT_FALSE(parsed.options) << what;
      EXPECT_FALSE(parsed.error.empty()) << what;
      continue;
    }
    ASSERT_TRUE(parsed.options) << what << ": " << parsed.error;
    EXPECT_EQ(parsed.options->host, c.host) << what;
    EXPECT_EQ(parsed.options->port, c.port) << what;
    EXPECT_EQ(parsed.options->screens, c.screens) << what;
  }
}

// The built harness, listening as `listen` asks, with its standard output and error on pipes.
struct devserveProcess {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

devserveProcess launchDevserve(const char* binary, const std::string& listen) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    execl(binary, binary, "--listen", listen.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  return {child, out[0], err[0]};
}

// The bytes of `fd` up to the first newline or the end, without the newline.
std::string readLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// Stops the harness if it still runs and returns its exit status.
int finish(const devserveProcess& process) {
  kill(process.pid, SIGTERM);
  close(process.out);
  close(process.err);
  int status = 0;
  waitpid(process.pid, &status, 0);
  return status;
}

// The built harness announces its address on its first output line and serves the embedded
// annotation pages and media check page there.
TEST(DevserveBinary, AnnouncesAndServesEmbeddedContent) {
  const char* binary = std::getenv("TAVREL_DEVSERVE");
  if (binary == nullptr) GTEST_SKIP() << "TAVREL_DEVSERVE not set";
  const devserveProcess process = launchDevserve(binary, "127.0.0.1:0");
  ASSERT_GT(process.pid, 0);
  const std::string line = readLine(process.out);

  std::smatch match;
  const bool announced =
      std::regex_match(line, match, std::regex("listening on http://127\\.0\\.0\\.1:(\\d+)"));
  if (announced) {
    httplib::Client http("127.0.0.1", std::stoi(match[1]));
    http.set_read_timeout(5);
    const auto listing = http.Get("/desktop-annotation/");
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->status, 200);
    EXPECT_NE(listing->body.find("<a href=\"toolbox.html\">toolbox.html</a>"), std::string::npos);
    const auto media = http.Head("/desktop-media-check");
    ASSERT_TRUE(media);
    EXPECT_EQ(media->status, 200);
    EXPECT_EQ(media->get_header_value("Content-Type"), "text/html; charset=utf-8");
  }
  finish(process);
  EXPECT_TRUE(announced) << "first line: " << line;
}

// A port that another socket holds, even one that offers to share it as httplib's own sockets
// do, is refused with a message naming it, instead of splitting that socket's connections.
TEST(DevserveBinary, RefusesABusyPort) {
  const char* binary = std::getenv("TAVREL_DEVSERVE");
  if (binary == nullptr) GTEST_SKIP() << "TAVREL_DEVSERVE not set";
  const int holder = socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  setsockopt(holder, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(holder, 4), 0);
  ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string listen = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  const devserveProcess process = launchDevserve(binary, listen);
  ASSERT_GT(process.pid, 0);
  const std::string announced = readLine(process.out);  // empty once the harness has exited
  // A harness that listens anyway is stopped, so that its error output ends.
  if (!announced.empty()) kill(process.pid, SIGTERM);
  const std::string error = readLine(process.err);
  const int status = finish(process);
  close(holder);

  EXPECT_EQ(announced, "");
  EXPECT_EQ(error, "tavrel-devserve: cannot listen on " + listen + ": Address already in use");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

}  // namespace
}  // namespace tavrel::devserve
