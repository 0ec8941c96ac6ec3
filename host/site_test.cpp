/*
 * Runs the handler from frontendHandler in process against a small in-memory tree, checking what a
 * client would see for each path. One table covers path cleaning, the added ".html" and the
 * not-found page. A second test covers a tree with no not-found page, then HEAD and byte ranges.
 * The handler owns its tree, so each test builds its own and no state passes between them.
 */
#include "host/site.h"

#include <gtest/gtest.h>

#include "host/router.h"
#include "host/testing/http_test_support.h"

namespace tavrel {
namespace {

using testing::get;
using testing::makeRequest;
using testing::run;

// Used both as the fixture's 404.html and as the expected body, so the two cannot drift apart.
const std::string notFoundPage = "<h1>not here</h1>";

// The odd entries each pin a rule: "v1.2/notes.html" has a dot in a folder name, which must not
// count as an extension, and "apple-app-site-association" is a real file without any extension.
FileTree siteFixture() {
  return FileTree::fromFiles({
      {"index.html", "<p>home</p>"},
      {"index.txt", "home payload"},
      {"404.html", notFoundPage},
      {"dashboard.html", "<p>dashboard</p>"},
      {"dashboard.txt", "dashboard payload"},
      {"auth/login.html", "<p>login</p>"},
      {"_next/static/chunks/app.js", "console.log(1)"},
      {".well-known/apple-app-site-association", "{\"applinks\":{}}"},
      {".well-known/assetlinks.json", "[]"},
      {"v1.2/notes.html", "<p>notes</p>"},
  });
}

// The body is a std::string so that a row can take notFoundPage as well as a literal.
struct SiteCase {
  const char* path;
  int status;
  std::string body;
  const char* contentType;
};

// Routes map to documents: extension-less names get ".html", the index is served at "/" without
// a redirect, assets keep their names, climbing is cleaned away, and anything missing is the
// site's own 404 page.
TEST(FrontendHandler, Routes) {
  const auto site = frontendHandler(siteFixture());
  const char* html = "text/html; charset=utf-8";
  // "/v1.2/notes" still gets ".html" because only the last segment is searched for a dot. The same
  // rule makes "/.well-known/apple-app-site-association" a 404 although the tree has that file:
  // the name looked up ends in ".html". "/404" answers 200, since it simply finds 404.html as a
  // document.
  const SiteCase cases[] = {
      {"/", 200, "<p>home</p>", html},
      {"/index.html", 200, "<p>home</p>", html},
      {"/index", 200, "<p>home</p>", html},
      {"//./", 200, "<p>home</p>", html},
      {"/index.txt", 200, "home payload", "text/plain; charset=utf-8"},
      {"/dashboard", 200, "<p>dashboard</p>", html},
      {"/dashboard/", 200, "<p>dashboard</p>", html},
      {"/dashboard.html", 200, "<p>dashboard</p>", html},
      {"/dashboard.txt", 200, "dashboard payload", "text/plain; charset=utf-8"},
      {"/auth/login", 200, "<p>login</p>", html},
      {"/auth//login/", 200, "<p>login</p>", html},
      {"/_next/static/chunks/app.js", 200, "console.log(1)", "text/javascript; charset=utf-8"},
      {"/404", 200, notFoundPage, html},
      {"/../../dashboard", 200, "<p>dashboard</p>", html},
      {"/auth/../../../auth/login", 200, "<p>login</p>", html},
      {"/v1.2/notes", 200, "<p>notes</p>", html},
      {"/.well-known/assetlinks.json", 200, "[]", "application/json"},
      {"/.well-known/apple-app-site-association", 404, notFoundPage, html},
      {"/desktop-media-check/", 404, notFoundPage, html},
      {"/missing", 404, notFoundPage, html},
      {"/missing.js", 404, notFoundPage, html},
      {"/../etc/passwd", 404, notFoundPage, html},
  };
  for (const auto& c : cases) {
    const auto response = get(site, c.path);
    EXPECT_EQ(response.status(), c.status) << c.path;
    EXPECT_EQ(response.body(), c.body) << c.path;
    EXPECT_EQ(response.headers().get("Content-Type"), c.contentType) << c.path;
    // Matters most for "/index.html", which the file server would redirect if the site did not
    // pass it on as "/".
    EXPECT_FALSE(response.headers().has("Location")) << c.path;
  }
}

// Without a 404.html the not-found answer is an empty HTML body; HEAD and ranges reach the file
// server for found routes.
TEST(FrontendHandler, EmptyNotFoundAndFileServerFeatures) {
  const auto bare = frontendHandler(FileTree::fromFiles({{"index.html", "home"}}));
  const auto missing = get(bare, "/nowhere");
  EXPECT_EQ(missing.status(), 404);
  EXPECT_EQ(missing.body(), "");
  EXPECT_EQ(missing.headers().get("Content-Type"), "text/html; charset=utf-8");

  const auto site = frontendHandler(siteFixture());
  const auto head = run(site, makeRequest("HEAD", "/dashboard"));
  EXPECT_EQ(head.status(), 200);
  EXPECT_EQ(head.body(), "");
  // The length of the body a GET would send: "<p>dashboard</p>" is 3 + 9 + 4 = 16 bytes.
  EXPECT_EQ(head.headers().get("Content-Length"), "16");
  // Range ends are inclusive: in "<p>home</p>" bytes 0 to 2 are the opening tag, so 3 to 6 are the
  // four letters of "home".
  const auto range = run(site, makeRequest("GET", "/", "", {{"Range", "bytes=3-6"}}));
  EXPECT_EQ(range.status(), 206);
  EXPECT_EQ(range.body(), "home");
}

}  // namespace
}  // namespace tavrel
