#pragma once
// A static file server over a FileTree: serves a file by the request's URL path with its media
// type, byte ranges and HEAD; redirects ".../index.html" to its folder and folders to their
// slash form; serves a folder's index.html or lists the folder; answers "404 page not found".

#include <string_view>

#include "base/http.h"
#include "host/file_tree.h"

namespace tavrel {

/// Serves the files of one tree. Read-only, so one server may answer on many threads at once.
class FileServer {
 public:
  /// A server over `tree`.
  explicit FileServer(FileTree tree) : files(std::move(tree)) {}
  /// Answers one request by its path (a missing leading "/" is supplied).
  void serve(http::Response& response, const http::Request& request) const {
    serveAt(response, request, request.path);
  }
  /// Answers `request` as if its path were `path` (saves copying a request to rewrite it).
  void serveAt(http::Response& response, const http::Request& request, std::string_view path) const;
  /// The tree served.
  const FileTree& tree() const { return files; }

 private:
  FileTree files;
};

/// A handler serving `tree` with a FileServer.
http::Handler fileServerHandler(FileTree tree);

}  // namespace tavrel
