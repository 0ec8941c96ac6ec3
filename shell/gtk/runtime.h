#pragma once
// The paths the shell answers itself, under "/__tavrel/": the page runtime module and the
// window operations it calls for the page's own window.

#include <string_view>

#include "base/http.h"

namespace tavrel::shell::gtk {

class GtkShellWindow;

/// True for a path the shell answers before the request handler is asked.
bool isRuntimePath(std::string_view path);
/// UI thread: answers a runtime request; `window` is the calling page's window, or null.
void serveRuntime(http::Response& response, const http::Request& request, GtkShellWindow* window);

}  // namespace tavrel::shell::gtk
