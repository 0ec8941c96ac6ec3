#include "host/file_server.h"

#include <gtest/gtest.h>

#include <regex>

#include "host/byte_ranges.h"
#include "host/testing/http_test_support.h"

namespace tavrel {
namespace {

using testing::get;
using testing::makeRequest;
using testing::run;

const std::string digits = "0123456789";

http::Handler fixtureServer() {
  return fileServerHandler(FileTree::fromFiles({
      {"digits.txt", digits},
      {"empty.txt", ""},
      {"page", "<html><body>sniffed</body></html>"},
      {"docs/index.html", "<p>docs</p>"},
      {"icons/pen.png", "\x89PNG\r\n\x1a\n"},
      {"icons/a&b<c>.svg", "<svg/>"},
      {"icons/sub/x.txt", "x"},
      {"icons/two words.txt", "w"},
      {"a:b/y.txt", "y"},
  }));
}

// A file is served whole with its type, length and range support; HEAD sends the same headers
// and no body; the body refers to the tree's bytes without a copy.
TEST(FileServer, ServesFiles) {
  const auto server = fixtureServer();
  const auto response = get(server, "/digits.txt");
  EXPECT_EQ(response.status(), 200);
  EXPECT_EQ(response.body(), digits);
  EXPECT_TRUE(response.bodyIsStatic());
  EXPECT_EQ(response.headers().get("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(response.headers().get("Content-Length"), "10");
  EXPECT_EQ(response.headers().get("Accept-Ranges"), "bytes");

  const auto head = run(server, makeRequest("HEAD", "/digits.txt"));
  EXPECT_EQ(head.status(), 200);
  EXPECT_EQ(head.body(), "");
  EXPECT_EQ(head.headers().get("Content-Length"), "10");
  EXPECT_EQ(head.headers().get("Content-Type"), "text/plain; charset=utf-8");

  EXPECT_EQ(get(server, "/page").headers().get("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(get(server, "/icons/pen.png").headers().get("Content-Type"), "image/png");
  const auto empty = get(server, "/empty.txt");
  EXPECT_EQ(empty.status(), 200);
  EXPECT_EQ(empty.headers().get("Content-Length"), "0");
}

// A missing file is a plain-text 404 that browsers must not sniff.
TEST(FileServer, MissingFile) {
  const auto server = fixtureServer();
  for (const char* path : {"/missing.txt", "/icons/missing.png", "/digits.txt/more"}) {
    const auto response = get(server, path);
    EXPECT_EQ(response.status(), 404) << path;
    EXPECT_EQ(response.body(), "404 page not found\n") << path;
    EXPECT_EQ(response.headers().get("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(response.headers().get("X-Content-Type-Options"), "nosniff");
  }
}

// Redirects are relative and keep the query: ".../index.html" to its folder, a folder to its
// slash form, a file asked with a trailing slash to its plain name. A folder name with ":"
// gets "./" so that it cannot read as a scheme.
TEST(FileServer, Redirects) {
  const auto server = fixtureServer();
  struct Case {
    const char* path;
    const char* query;
    const char* location;
  };
  const Case cases[] = {
      {"/docs/index.html", "", "./"},
      {"/index.html", "a=1", "./?a=1"},
      {"/docs", "", "docs/"},
      {"/icons/sub", "lang=ja", "sub/?lang=ja"},
      {"/digits.txt/", "", "../digits.txt"},
      {"/a:b", "", "./a:b/"},
      {"/a:b/y.txt/", "", "../y.txt"},
  };
  for (const auto& [path, query, location] : cases) {
    const auto response = run(server, makeRequest("GET", path, query));
    EXPECT_EQ(response.status(), 301) << path;
    EXPECT_EQ(response.headers().get("Location"), location) << path;
    EXPECT_EQ(response.body(), "") << path;
  }
}

// A folder with an index document serves it; one without is listed with escaped names, folders
// first by name order and marked with a slash; a path without a leading slash is rooted.
TEST(FileServer, FoldersAndListing) {
  const auto server = fixtureServer();
  const auto docs = get(server, "/docs/");
  EXPECT_EQ(docs.status(), 200);
  EXPECT_EQ(docs.body(), "<p>docs</p>");
  EXPECT_EQ(docs.headers().get("Content-Type"), "text/html; charset=utf-8");

  const auto listing = get(server, "/icons/");
  EXPECT_EQ(listing.status(), 200);
  EXPECT_EQ(listing.headers().get("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(listing.body(),
            "<pre>\n"
            "<a href=\"a&b%3Cc%3E.svg\">a&amp;b&lt;c&gt;.svg</a>\n"
            "<a href=\"pen.png\">pen.png</a>\n"
            "<a href=\"sub/\">sub/</a>\n"
            "<a href=\"two%20words.txt\">two words.txt</a>\n"
            "</pre>\n");
  EXPECT_EQ(get(server, "").body(), get(server, "/").body());
  EXPECT_NE(get(server, "/").body().find("<a href=\"docs/\">docs/</a>"), std::string::npos);
  EXPECT_NE(get(server, "/").body().find("<a href=\"./a:b/\">a:b/</a>"), std::string::npos);
}

struct RangeCase {
  const char* what;
  const char* range;
  int status;
  const char* body;          // expected body (single or whole)
  const char* contentRange;  // expected Content-Range, "" when none
};

// Byte ranges: single, suffix, open-ended and clipped ranges answer 206; malformed or
// over-asking headers are ignored; a range past the end is 416 with the file's size.
TEST(FileServer, SingleRanges) {
  const auto server = fixtureServer();
  const RangeCase cases[] = {
      {"first bytes", "bytes=0-3", 206, "0123", "bytes 0-3/10"},
      {"middle", "bytes=4-4", 206, "4", "bytes 4-4/10"},
      {"open-ended", "bytes=7-", 206, "789", "bytes 7-9/10"},
      {"suffix", "bytes=-3", 206, "789", "bytes 7-9/10"},
      {"suffix longer than file", "bytes=-50", 206, digits.c_str(), "bytes 0-9/10"},
      {"end past the file", "bytes=8-100", 206, "89", "bytes 8-9/10"},
      {"spaces around", "bytes= 2-3 ", 206, "23", "bytes 2-3/10"},
      {"one satisfiable of two", "bytes=2-3,50-60", 206, "23", "bytes 2-3/10"},
      {"other unit", "items=0-3", 200, digits.c_str(), ""},
      {"no dash", "bytes=3", 200, digits.c_str(), ""},
      {"reversed", "bytes=5-2", 200, digits.c_str(), ""},
      {"not a number", "bytes=a-2", 200, digits.c_str(), ""},
      {"negative start", "bytes=--2", 200, digits.c_str(), ""},
      {"empty list", "bytes=", 200, digits.c_str(), ""},
      {"overlapping more than the file", "bytes=0-8,1-9", 200, digits.c_str(), ""},
      {"start past the end", "bytes=10-", 416, "invalid range: failed to overlap\n", "bytes */10"},
      {"zero suffix", "bytes=-0", 416, "invalid range: failed to overlap\n", "bytes */10"},
  };
  for (const auto& c : cases) {
    const auto response = run(server, makeRequest("GET", "/digits.txt", "", {{"Range", c.range}}));
    EXPECT_EQ(response.status(), c.status) << c.what;
    EXPECT_EQ(response.body(), c.body) << c.what;
    EXPECT_EQ(response.headers().get("Content-Range"), c.contentRange) << c.what;
    if (c.status != 416) {
      EXPECT_EQ(response.headers().get("Content-Length"),
                std::to_string(std::string(c.body).size()))
          << c.what;
      EXPECT_EQ(response.headers().get("Content-Type"), "text/plain; charset=utf-8") << c.what;
    }
  }
}

// Several ranges answer one multipart body whose parts carry their own range and type, and
// whose length header matches; an If-Range (no validator can match) asks for the whole file.
TEST(FileServer, MultipleRangesAndIfRange) {
  const auto server = fixtureServer();
  const auto response =
      run(server, makeRequest("GET", "/digits.txt", "", {{"Range", "bytes=0-1,-2"}}));
  EXPECT_EQ(response.status(), 206);
  std::smatch match;
  const std::string type = response.headers().get("Content-Type");
  ASSERT_TRUE(std::regex_match(type, match, std::regex("multipart/byteranges; boundary=(\\w+)")));
  const std::string b = match[1];
  EXPECT_EQ(response.body(), "--" + b +
                                 "\r\nContent-Range: bytes 0-1/10\r\n"
                                 "Content-Type: text/plain; charset=utf-8\r\n\r\n01\r\n--" +
                                 b +
                                 "\r\nContent-Range: bytes 8-9/10\r\n"
                                 "Content-Type: text/plain; charset=utf-8\r\n\r\n89\r\n--" +
                                 b + "--\r\n");
  EXPECT_EQ(response.headers().get("Content-Length"), std::to_string(response.body().size()));

  const auto head = run(server, makeRequest("HEAD", "/digits.txt", "", {{"Range", "bytes=0-1"}}));
  EXPECT_EQ(head.status(), 206);
  EXPECT_EQ(head.body(), "");
  EXPECT_EQ(head.headers().get("Content-Length"), "2");

  const auto conditional = run(
      server, makeRequest("GET", "/digits.txt", "", {{"Range", "bytes=0-1"}, {"If-Range", "x"}}));
  EXPECT_EQ(conditional.status(), 200);
  EXPECT_EQ(conditional.body(), digits);
}

// An empty file has no satisfiable range.
TEST(FileServer, RangeOfEmptyFile) {
  EXPECT_EQ(parseRange("bytes=0-", 0).kind, RangeRequest::Kind::unsatisfiable);
  EXPECT_EQ(parseRange("bytes=-1", 0).kind, RangeRequest::Kind::unsatisfiable);
  EXPECT_EQ(parseRange("", 0).kind, RangeRequest::Kind::whole);
}

}  // namespace
}  // namespace tavrel
