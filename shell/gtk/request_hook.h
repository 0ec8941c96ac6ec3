#pragma once
// The request hook: every request of a web view to the app's own URI scheme becomes an
// http::Request for the application's handler, answered back on the UI thread.

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/http.h"
#include "shell/gtk/task_pool.h"

namespace tavrel::shell::gtk {

class GtkShellWindow;

/// The path (percent-decoded) and raw query of an absolute URI, or none when the URI cannot be
/// parsed or its path holds a malformed escape.
std::optional<http::Request> requestTarget(std::string_view uri);

/// True when the headers ask for a WebSocket upgrade, which the app's origin never grants.
bool isWebSocketUpgrade(const http::Headers& headers);

/// Registers the scheme and serves its requests.
class RequestHook {
 public:
  /// Finds the window of a web view (UI thread).
  using WindowLookup = std::function<GtkShellWindow*(WebKitWebView*)>;

  /// `handler` runs on `workers`; runtime paths are answered on the UI thread.
  RequestHook(http::Handler handler, TaskPool& workers, WindowLookup lookup);
  /// UI thread: registers `scheme` on `context`; requests arrive from then on.
  void registerOn(WebKitWebContext* context, const std::string& scheme);

 private:
  static void onRequest(WebKitURISchemeRequest* request, gpointer self);
  void serve(WebKitURISchemeRequest* request);

  http::Handler handler_;
  TaskPool& workers_;
  WindowLookup lookup_;
};

}  // namespace tavrel::shell::gtk
