/*
 * Sends made-up requests through the router and checks which destination answers and what it
 * receives. The dispatch and media check tests put a Recorder behind each handler, while the
 * annotation test wires real file trees to see prefix stripping, listings and redirects working
 * together. The remaining tests cover destinations filled with notFoundHandler and the prefix
 * stripper on its own.
 */
#include "host/router.h"

#include <gtest/gtest.h>

#include "host/file_server.h"
#include "host/site.h"
#include "host/testing/http_test_support.h"

namespace tavrel {
namespace {

using testing::get;
using testing::makeRequest;
using testing::run;

// Records which destination got a request, and with what path and query.
struct Recorder {
  // Stays empty until a handler runs, so an empty value means that no destination was reached.
  std::string destination;
  std::string path;
  std::string query;

  http::Handler handler(std::string name) {
    // The closure keeps a pointer to this Recorder, which must therefore outlive every handler
    // made from it.
    return [this, name](http::Response& response, const http::Request& request) {
      destination = name;
      path = request.path;
      query = request.rawQuery;
      response.write(name);
    };
  }
};

const std::string_view mediaCheckDocument = "<title>media check</title>";

// The values follow the field order of RouterTargets; swapping two of them would mislabel the
// destinations. The recorder must outlive the router that is returned.
http::Handler recordingRouter(Recorder& recorder) {
  return newRouter({mediaCheckDocument, recorder.handler("annotation-api"),
                    recorder.handler("update-api"), recorder.handler("annotation-files"),
                    recorder.handler("site")});
}

// Dispatch follows the prefixes byte for byte, first match wins, and the query plays no part.
TEST(Router, Dispatch) {
  // The two bare API prefixes differ: "/desktop-api/annotation/" goes to the site, but
  // "/desktop-api/update/" reaches its controller. Without the final slash neither prefix matches,
  // and the capital D in "/Desktop-api" shows that case counts.
  const std::pair<const char*, const char*> cases[] = {
      {"/desktop-api/annotation/", "site"},
      {"/desktop-api/annotation/x", "annotation-api"},
      {"/desktop-api/annotation/open", "annotation-api"},
      {"/desktop-api/annotation", "site"},
      {"/desktop-api/annotationx", "site"},
      {"/desktop-api/update/", "update-api"},
      {"/desktop-api/update/state", "update-api"},
      {"/desktop-api/update", "site"},
      {"/desktop-api/", "site"},
      {"/desktop-annotation/", "annotation-files"},
      {"/desktop-annotation/toolbox.html", "annotation-files"},
      {"/desktop-annotation", "site"},
      {"/desktop-media-check/", "site"},
      {"/desktop-media-check.html", "site"},
      {"/Desktop-api/update/state", "site"},
      {"/", "site"},
      {"/dashboard", "site"},
  };
  for (const auto& [path, destination] : cases) {
    // A new recorder for each path keeps the result of the previous case from hiding a request
    // that reached nothing.
    Recorder recorder;
    const auto router = recordingRouter(recorder);
    // The %20 has to arrive still encoded, which shows that the router leaves the query alone.
    run(router, makeRequest("POST", path, "lang=ja&x=%20"));
    EXPECT_EQ(recorder.destination, destination) << path;
    EXPECT_EQ(recorder.path, path) << path;
    EXPECT_EQ(recorder.query, "lang=ja&x=%20") << path;
  }
}

// The media check page answers any method with the embedded document and reaches no handler.
TEST(Router, MediaCheck) {
  for (const char* method : {"GET", "POST", "DELETE", "HEAD"}) {
    Recorder recorder;
    const auto response =
        run(recordingRouter(recorder), makeRequest(method, "/desktop-media-check", "a=1"));
    EXPECT_EQ(response.status(), 200) << method;
    EXPECT_EQ(response.body(), mediaCheckDocument) << method;
    // Equal bytes would not tell writeStatic from write, so the way the document is handed over is
    // checked separately.
    EXPECT_TRUE(response.bodyIsStatic()) << method;
    EXPECT_EQ(response.headers().get("Content-Type"), "text/html; charset=utf-8") << method;
    EXPECT_EQ(recorder.destination, "") << method;
  }
}

// Annotation files are served from their own tree behind the prefix: pages with their query,
// the folder listing at the bare prefix, plain 404s for missing files, and nothing outside.
TEST(Router, AnnotationFiles) {
  // There is no index.html in this tree, so its root gives a listing. The site tree below has a
  // 404 page of its own, "gone", so the body of a failed request tells which tree answered.
  const FileTree annotation = FileTree::fromFiles({
      {"toolbox.html", "<p>toolbox</p>"},
      {"overlay.html", "<p>overlay</p>"},
      {"icons/pen.png", "\x89PNG\r\n\x1a\n"},
  });
  const FileTree site = FileTree::fromFiles({{"index.html", "home"}, {"404.html", "gone"}});
  const auto router =
      newRouter({mediaCheckDocument, notFoundHandler(), notFoundHandler(),
                 stripPrefix(std::string(annotationFilesPrefix), fileServerHandler(annotation)),
                 frontendHandler(site)});

  const auto toolbox =
      run(router, makeRequest("GET", "/desktop-annotation/toolbox.html", "lang=vi"));
  EXPECT_EQ(toolbox.status(), 200);
  EXPECT_EQ(toolbox.body(), "<p>toolbox</p>");

  // Stripping the prefix leaves an empty path, which names the root of the annotation tree. The
  // entries come sorted by name, and the folder is marked with a slash.
  const auto listing = get(router, "/desktop-annotation/");
  EXPECT_EQ(listing.status(), 200);
  EXPECT_EQ(listing.body(),
            "<pre>\n<a href=\"icons/\">icons/</a>\n<a href=\"overlay.html\">overlay.html</a>\n"
            "<a href=\"toolbox.html\">toolbox.html</a>\n</pre>\n");

  // The redirect is relative because the file server never sees the prefix. A browser resolves
  // "icons/" against the requested address and stays under /desktop-annotation/.
  const auto folder = get(router, "/desktop-annotation/icons");
  EXPECT_EQ(folder.status(), 301);
  EXPECT_EQ(folder.headers().get("Location"), "icons/");

  // The redirect to the folder happens although the tree holds no index.html, and it keeps the
  // query.
  const auto index = run(router, makeRequest("GET", "/desktop-annotation/index.html", "x=1"));
  EXPECT_EQ(index.status(), 301);
  EXPECT_EQ(index.headers().get("Location"), "./?x=1");

  // The last two paths point at names outside the tree. They must get the file server's plain text
  // and not the site's "gone".
  for (const char* path : {"/desktop-annotation/missing.html", "/desktop-annotation/../dashboard",
                           "/desktop-annotation/../../404.html"}) {
    const auto missing = get(router, path);
    EXPECT_EQ(missing.status(), 404) << path;
    EXPECT_EQ(missing.body(), "404 page not found\n") << path;
  }
  // Without its slash the path misses the annotation prefix, so the site answers with its own 404
  // page.
  const auto bare = get(router, "/desktop-annotation");
  EXPECT_EQ(bare.status(), 404);
  EXPECT_EQ(bare.body(), "gone");
}

// Controllers not wired yet answer like the file server's not-found.
TEST(Router, UnwiredControllers) {
  const auto router = newRouter({mediaCheckDocument, notFoundHandler(), notFoundHandler(),
                                 notFoundHandler(), notFoundHandler()});
  for (const char* path : {"/desktop-api/annotation/open", "/desktop-api/update/state"}) {
    const auto response = run(router, makeRequest("POST", path));
    EXPECT_EQ(response.status(), 404) << path;
    // writeTextError adds the final newline; the handler passes the text without it.
    EXPECT_EQ(response.body(), "404 page not found\n") << path;
    EXPECT_EQ(response.headers().get("Content-Type"), "text/plain; charset=utf-8") << path;
  }
}

// The prefix stripper refuses a path without its prefix instead of serving it unchanged.
TEST(Router, StripPrefixRefusesOtherPaths) {
  Recorder recorder;
  const auto stripped = stripPrefix("/p/", recorder.handler("next"));
  // The next handler gets the path relative to the prefix, as a file tree expects it.
  run(stripped, makeRequest("GET", "/p/a/b"));
  EXPECT_EQ(recorder.path, "a/b");
  Recorder other;
  const auto refused = run(stripPrefix("/p/", other.handler("next")), makeRequest("GET", "/q/a"));
  EXPECT_EQ(refused.status(), 404);
  // The status alone would not show that the wrapped handler was left out; the empty destination
  // does.
  EXPECT_EQ(other.destination, "");
}

}  // namespace
}  // namespace tavrel
