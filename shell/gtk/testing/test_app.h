#pragma once
// The application every real-window test shares: the process's main thread runs its event loop
// while the tests run on another thread, as the host's request and event tasks do.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "shell/shell.h"

namespace tavrel::shell::gtk_test {

/// The shared application.
Application& app();
/// True on the thread that runs the event loop.
bool onMainThread();
/// Serves `path` with `handler` until `clearRoutes`; other paths answer 404.
void route(const std::string& path, http::Handler handler);
/// Serves `path` as an HTML page with `html` as its body.
void page(const std::string& path, const std::string& html);
/// Forgets every route.
void clearRoutes();
/// Makes `policy` the page policy of every window from now on. Until it is set, every address
/// loads in the app, capture is refused and downloads are refused.
void setPagePolicy(PagePolicy policy);

/// The web view of a window (UI thread).
WebKitWebView* viewOf(const WindowHandle& window);
/// Runs `body` as an async function in the window's page; its result as JSON ("undefined" when
/// none). A thrown error comes back as "error: <message>". Fails the test after 30 s.
std::string evaluate(const WindowHandle& window, const std::string& body);
/// Polls `expression` in the page until it is truthy; false after `limit`.
bool waitForPage(const WindowHandle& window, const std::string& expression,
                 std::chrono::seconds limit = std::chrono::seconds(30));
/// Polls `condition` on the test thread until it holds; false after `limit`.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::seconds limit = std::chrono::seconds(30));
/// Runs a shell command line; its exit status.
int runCommand(const std::string& command);
/// The colour of one screen pixel as 0xRRGGBB, read from the root window.
unsigned screenPixel(int x, int y);

/// Closes the windows it holds at the end of a test.
class WindowCloser {
 public:
  /// Opens a window and keeps it for closing.
  WindowHandle open(const WindowSettings& settings);
  /// Closes every window opened here.
  ~WindowCloser();

 private:
  std::vector<WindowHandle> windows_;
};

}  // namespace tavrel::shell::gtk_test
