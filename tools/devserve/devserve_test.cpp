#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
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
    serveAll(server_, newRouter({"media", echo, notFoundHandler(), notFoundHandler(),
                                 frontendHandler(site)}));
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

// The built harness announces its address on its first output line and serves the embedded
// annotation pages and media check page there.
TEST(DevserveBinary, AnnouncesAndServesEmbeddedContent) {
  const char* binary = std::getenv("TAVREL_DEVSERVE");
  if (binary == nullptr) GTEST_SKIP() << "TAVREL_DEVSERVE not set";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(binary, binary, "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);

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
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(announced) << "first line: " << line;
}

}  // namespace
}  // namespace tavrel::devserve
