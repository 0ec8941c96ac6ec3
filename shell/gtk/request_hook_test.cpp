// The request hook: addresses, WebSocket refusal, and real page requests through a web view.
#include "shell/gtk/request_hook.h"

#include <gtest/gtest.h>

#include <mutex>

#include "shell/gtk/testing/test_app.h"

namespace tavrel::shell::gtk {
namespace {

using namespace tavrel::shell::gtk_test;

TEST(RequestTarget, DecodesThePathAndKeepsTheQueryRaw) {
  // Proves the path is percent-decoded, the query passes on untouched, and bad escapes fail.
  struct Case {
    const char* uri;
    bool valid;
    const char* path;
    const char* query;
  };
  // An escaped slash must come out as a plain one, a missing path as "/", and a bare "?" as an
  // empty query, just like no query. "%zz" has no hex digits and must give no request at all.
  const Case cases[] = {
      {"tavrel://app/", true, "/", ""},
      {"tavrel://app", true, "/", ""},
      {"tavrel://app/a%20b/c%2Fd", true, "/a b/c/d", ""},
      {"tavrel://app/x?lang=en&q=a%20b+c", true, "/x", "lang=en&q=a%20b+c"},
      {"tavrel://app/x?", true, "/x", ""},
      {"tavrel://app/%zz", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const auto request = requestTarget(c.uri);
    ASSERT_EQ(request.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(request->path, c.path);
    EXPECT_EQ(request->rawQuery, c.query);
  }
}

TEST(WebSocketUpgrade, IsRecognisedInAnyCaseAndInATokenList) {
  // Proves every spelling of a WebSocket upgrade is refused and other upgrades are not.
  struct Case {
    const char* name;
    const char* value;
    bool upgrade;
  };
  // "websockets" guards against a prefix match, "h2c, websocket" needs the blank after the comma
  // trimmed, and "Connection: websocket" has the right value under the wrong name.
  const Case cases[] = {
      {"Upgrade", "websocket", true},      {"upgrade", "WebSocket", true},
      {"UPGRADE", "h2c, websocket", true}, {"Upgrade", "h2c", false},
      {"Connection", "websocket", false},  {"Upgrade", "websockets", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.value);
    http::Headers headers;
    headers.add("Connection", "Upgrade");
    headers.add(c.name, c.value);
    EXPECT_EQ(isWebSocketUpgrade(headers), c.upgrade);
  }
}

class RequestHookPage : public ::testing::Test {
 protected:
  // Handlers capture a test's local variables by reference, so none may stay registered for the
  // next test.
  void TearDown() override { clearRoutes(); }
  WindowCloser windows;
};

TEST_F(RequestHookPage, HandsEveryPartOfARequestToTheHandlerOffTheUiThread) {
  // Proves method, decoded path, raw query, headers and a 1 MiB body reach the handler intact.
  page("/page", "<!doctype html><title>page</title>");
  std::mutex mutex;
  http::Request seen;
  // Starts true so that the check below fails if the handler never stores a value.
  bool seenOnUi = true;
  // The route is registered under the decoded path, while the page asks for "/echo/a%20b".
  route("/echo/a b", [&](http::Response& response, const http::Request& request) {
    {
      // The handler runs on a worker while the test reads these on its own thread, so both sides
      // lock.
      std::lock_guard lock(mutex);
      seen = request;
      seenOnUi = onMainThread();
    }
    response.write("ok");
  });
  WindowSettings settings;
  settings.url = "/page";
  auto window = windows.open(settings);
  // The fetch below gives only a path, which resolves against the loaded page's address, so the
  // test waits for the page first.
  ASSERT_TRUE(waitForPage(window, "document.title === 'page'"));

  // 1 << 20 is 1,048,576 bytes, at least sixteen reads of the hook's 64 KiB buffer. Since 7 is
  // odd, the pattern runs through all 256 byte values, zero included, so lost or text-converted
  // bytes show up; byte 37, for example, is 259 & 255 = 3.
  const std::string answer = evaluate(window, R"(
    const body = new Uint8Array(1 << 20);
    for (let i = 0; i < body.length; i++) body[i] = (i * 7) & 255;
    const response = await fetch('/echo/a%20b?x=1&y=%20z', {
      method: 'POST', headers: {'X-Test': 'yes', 'Content-Type': 'application/octet-stream'}, body});
    return await response.text();)");
  EXPECT_EQ(answer, "\"ok\"");

  std::lock_guard lock(mutex);
  EXPECT_FALSE(seenOnUi);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/echo/a b");
  EXPECT_EQ(seen.rawQuery, "x=1&y=%20z");
  EXPECT_EQ(seen.headers.get("x-test"), "yes");
  EXPECT_EQ(seen.headers.get("Content-Type"), "application/octet-stream");
  ASSERT_EQ(seen.body.size(), std::size_t{1} << 20);
  // One flag for the whole body keeps a mismatch from reporting up to a million failures. The cast
  // matters where char is signed: the byte at 36 is 252 and would otherwise compare as -4.
  bool intact = true;
  for (std::size_t i = 0; i < seen.body.size(); ++i)
    intact = intact && static_cast<unsigned char>(seen.body[i]) == ((i * 7) & 255);
  EXPECT_TRUE(intact);
}

TEST_F(RequestHookPage, ThePageSeesStatusHeadersAndBody) {
  // Proves the answer's status, Content-Type, other headers and body reach fetch, for a copied
  // body and for a static one passed without a copy.
  struct Case {
    const char* path;
    int status;
    const char* contentType;
    bool staticBody;
  };
  const Case cases[] = {
      {"/owned", 201, "application/x-owned; charset=utf-8", false},
      {"/static", 200, "text/x-static", true},
      {"/missing", 404, "text/plain; charset=utf-8", false},
  };
  // Needs static storage because the hook streams a `writeStatic` body from this memory after the
  // handler has returned.
  static constexpr std::string_view staticText = "bytes that live as long as the process";
  for (const auto& c : cases) {
    // The route keeps its own copy of the case, since it stays registered until TearDown, when
    // `cases` is already gone.
    route(c.path, [c](http::Response& response, const http::Request&) {
      response.headers().set("Content-Type", c.contentType);
      response.headers().set("X-Answer", "42");
      response.writeHeader(c.status);
      if (c.staticBody) {
        response.writeStatic(staticText);
      } else {
        response.write(std::string("body of ") + c.path);
      }
    });
  }
  page("/page", "<!doctype html><title>page</title>");
  WindowSettings settings;
  settings.url = "/page";
  auto window = windows.open(settings);
  ASSERT_TRUE(waitForPage(window, "document.title === 'page'"));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string answer = evaluate(window, std::string(R"(
      const response = await fetch(')") + c.path + R"(');
      return [response.status, response.headers.get('Content-Type'),
              response.headers.get('X-Answer'), await response.text()];)");
    const std::string body =
        c.staticBody ? std::string(staticText) : std::string("body of ") + c.path;
    // For "/owned" the expected text is [201,"application/x-owned; charset=utf-8","42","body of
    // /owned"].
    EXPECT_EQ(answer, "[" + std::to_string(c.status) + ",\"" + c.contentType + "\",\"42\",\"" +
                          body + "\"]");
  }
}

TEST_F(RequestHookPage, AThrowingHandlerAnswers500) {
  // Proves a handler failure becomes a 500 answer instead of a request that never finishes.
  route("/throws",
        [](http::Response&, const http::Request&) { throw std::runtime_error("handler broke"); });
  page("/page", "<!doctype html><title>page</title>");
  WindowSettings settings;
  settings.url = "/page";
  auto window = windows.open(settings);
  ASSERT_TRUE(waitForPage(window, "document.title === 'page'"));
  // The exception is caught on the worker, which posts a 500 in place of the handler's response.
  // `evaluate` returns JSON, so a number comes back without inner quotes.
  EXPECT_EQ(evaluate(window, "return (await fetch('/throws')).status;"), "500");
}

}  // namespace
}  // namespace tavrel::shell::gtk
