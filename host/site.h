#pragma once
// The web client's site: extension-less routes ("/dashboard" is "dashboard.html"), the index
// document at "/", and the site's own 404 page for anything it does not have.

#include "base/http.h"
#include "host/file_tree.h"

namespace tavrel {

/// The site handler over the site's tree (already re-rooted, "index.html" at its top).
http::Handler frontendHandler(FileTree site);

}  // namespace tavrel
