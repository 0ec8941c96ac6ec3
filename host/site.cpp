#include "host/site.h"

#include <memory>

#include "host/file_server.h"
#include "host/url_path.h"

namespace tavrel {
namespace {

// The tree's file name for a request path: cleaned, unrooted, and ".html" for a last segment
// without an extension.
std::string siteFileName(std::string_view path) {
  std::string name = cleanPath(path);
  if (name.starts_with('/')) name.erase(0, 1);
  if (name.empty() || name == ".") return "index.html";
  if (lastSegment(name).find('.') == std::string_view::npos) name += ".html";
  return name;
}

class Site {
 public:
  explicit Site(FileTree tree) : files(std::move(tree)) {}

  void serve(http::Response& response, const http::Request& request) const {
    const std::string name = siteFileName(request.path);
    if (!files.tree().exists(name)) {
      response.headers().set("Content-Type", "text/html; charset=utf-8");
      response.writeHeader(404);
      response.writeStatic(files.tree().file("404.html").value_or(std::string_view()));
      return;
    }
    // The file server would answer ".../index.html" with a redirect, so the index goes as "/".
    files.serveAt(response, request, name == "index.html" ? "/" : "/" + name);
  }

 private:
  FileServer files;
};

}  // namespace

http::Handler frontendHandler(FileTree site) {
  auto handler = std::make_shared<const Site>(std::move(site));
  return [handler](http::Response& response, const http::Request& request) {
    handler->serve(response, request);
  };
}

}  // namespace tavrel
