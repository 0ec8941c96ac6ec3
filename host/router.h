#pragma once
// The one request handler behind every web view: sends each request, by its decoded path, to
// the media check page, the annotation API, the update API, the annotation files or the site.

#include <string>
#include <string_view>

#include "base/http.h"

namespace tavrel {

/// Path prefixes of the router's destinations.
inline constexpr std::string_view mediaCheckPath = "/desktop-media-check";
inline constexpr std::string_view annotationFilesPrefix = "/desktop-annotation/";

/// The destinations of the router, fixed at start-up.
struct RouterTargets {
  std::string_view mediaCheck;    ///< the media check document (process-lifetime bytes)
  http::Handler annotationApi;    ///< the annotation controller
  http::Handler updateApi;        ///< the update controller
  http::Handler annotationFiles;  ///< the annotation files behind their prefix stripper
  http::Handler site;             ///< the web client's site
};

/// The router over `targets`; the query string is passed on unchanged.
http::Handler newRouter(RouterTargets targets);

/// Removes `prefix` from the path before handing the request on; a path without it gets 404.
http::Handler stripPrefix(std::string prefix, http::Handler next);

/// A handler answering every request with the plain-text "404 page not found".
http::Handler notFoundHandler();

}  // namespace tavrel
