/*
 * Sends each request to one of five destinations by comparing its path with fixed names, in order,
 * until one matches; what matches nothing goes to the site. newRouter wraps the shared Router in a
 * closure that calls serve. stripPrefix and notFoundHandler make handlers that can be used as
 * destinations or around them.
 */
#include "host/router.h"

#include <memory>

#include "host/local_api.h"

namespace tavrel {
namespace {

class Router {
 public:
  explicit Router(RouterTargets targets) : targets(std::move(targets)) {}

  void serve(http::Response& response, const http::Request& request) const {
    const std::string_view path = request.path;
    // An exact comparison: "/desktop-media-check/" with a slash falls through to the site. The
    // method is not looked at.
    if (path == mediaCheckPath) {
      response.headers().set("Content-Type", "text/html; charset=utf-8");
      response.writeHeader(200);
      response.writeStatic(targets.mediaCheck);
    } else if (path.size() > localapi::annotationPrefix.size() &&
               path.starts_with(localapi::annotationPrefix)) {
      // The bare prefix names no operation, so it is left to the site.
      targets.annotationApi(response, request);
    } else if (path.starts_with(localapi::updatePrefix)) {
      targets.updateApi(response, request);
    } else if (path.starts_with(annotationFilesPrefix)) {
      targets.annotationFiles(response, request);
    } else {
      targets.site(response, request);
    }
  }

 private:
  RouterTargets targets;
};

}  // namespace

http::Handler newRouter(RouterTargets targets) {
  // Copies of the returned closure share this one Router, and it is const because requests must
  // not change it.
  auto router = std::make_shared<const Router>(std::move(targets));
  return [router](http::Response& response, const http::Request& request) {
    router->serve(response, request);
  };
}

http::Handler stripPrefix(std::string prefix, http::Handler next) {
  return [prefix = std::move(prefix), next = std::move(next)](http::Response& response,
                                                              const http::Request& request) {
    if (!request.path.starts_with(prefix)) {
      http::writeTextError(response, 404, "404 page not found");
      return;
    }
    // The request is const, so the path is cut in a copy and the query goes along untouched. With
    // the prefix "/p/", "/p/a/b" becomes "a/b", without a leading slash.
    http::Request stripped = request;
    stripped.path.erase(0, prefix.size());
    next(response, stripped);
  };
}

http::Handler notFoundHandler() {
  return [](http::Response& response, const http::Request&) {
    http::writeTextError(response, 404, "404 page not found");
  };
}

}  // namespace tavrel
