#include "base/http.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel::http {
namespace {

// Header names compare without regard to case; set replaces every same-named field, add keeps
// them, and the order of arrival stays.
TEST(Headers, NamesIgnoreCase) {
  Headers headers;
  headers.add("Accept", "a");
  headers.add("ACCEPT", "b");
  headers.add("Range", "bytes=0-1");
  EXPECT_EQ(headers.get("accept"), "a");
  EXPECT_TRUE(headers.has("range"));
  EXPECT_EQ(headers.get("missing"), "");

  headers.set("accept", "c");
  ASSERT_EQ(headers.fields().size(), 2u);
  EXPECT_EQ(headers.fields()[0].first, "Range");
  EXPECT_EQ(headers.fields()[1], (std::pair<std::string, std::string>{"accept", "c"}));

  headers.remove("RANGE");
  EXPECT_FALSE(headers.has("Range"));
}

// The first status written wins; writing a body fixes 200 when none was set.
TEST(Response, StatusIsFixedOnce) {
  Response unset;
  EXPECT_FALSE(unset.statusWritten());
  EXPECT_EQ(unset.status(), 200);

  Response written;
  written.writeHeader(404);
  written.writeHeader(500);
  written.write("x");
  EXPECT_EQ(written.status(), 404);

  Response body;
  body.write("x");
  body.writeHeader(301);
  EXPECT_EQ(body.status(), 200);
}

// A static body is referenced, not copied, until more bytes are appended.
TEST(Response, StaticBody) {
  static constexpr std::string_view bytes = "embedded";
  Response response;
  response.writeStatic(bytes);
  EXPECT_TRUE(response.bodyIsStatic());
  EXPECT_EQ(response.body().data(), bytes.data());

  response.write("+more");
  EXPECT_FALSE(response.bodyIsStatic());
  EXPECT_EQ(response.body(), "embedded+more");

  Response empty;
  empty.writeStatic({});
  EXPECT_TRUE(empty.bodyIsStatic());
  EXPECT_EQ(empty.body(), "");
}

// A text error is plain text marked nosniff, with its newline.
TEST(Response, TextError) {
  Response response;
  writeTextError(response, 403, "forbidden");
  EXPECT_EQ(response.status(), 403);
  EXPECT_EQ(response.headers().get("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(response.headers().get("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(response.body(), "forbidden\n");
}

}  // namespace
}  // namespace tavrel::http
