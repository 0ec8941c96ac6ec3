/*
 * Runs a GoogleTest suite against one real application: the main thread turns the event loop while
 * a second thread runs the tests. Pages come from a route table and permissions from a policy,
 * each behind its own mutex and looked up afresh on every request, so a test can change them while
 * windows are open. Scripts start on the UI thread and answer through a promise on which the test
 * thread blocks.
 */
#include "shell/gtk/testing/test_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace tavrel::shell::gtk_test {
namespace {

Application* application = nullptr;
std::thread::id mainThread;
std::mutex routesMutex;
std::map<std::string, http::Handler> routes;
std::mutex policyMutex;
PagePolicy currentPolicy{[](const std::string&, bool) { return LinkAction::app; }, nullptr,
                         nullptr};

// Returns a copy, so the policy's functions run without the lock and may call `setPagePolicy`
// themselves.
PagePolicy policy() {
  std::lock_guard lock(policyMutex);
  return currentPolicy;
}

// Asks whatever policy is current when a page asks.
PagePolicy forwardingPolicy() {
  // The application receives its policy once, at creation, so these functions look up the current
  // one at each call. A missing function means refusal: `refuse`, false or no save path.
  return {[](const std::string& url, bool userGesture) {
            const auto link = policy().link;
            return link ? link(url, userGesture) : LinkAction::refuse;
          },
          [](const std::string& pageUrl) {
            const auto capture = policy().capture;
            return capture && capture(pageUrl);
          },
          [](const DownloadRequest& download) -> std::optional<std::string> {
            const auto save = policy().download;
            return save ? save(download) : std::nullopt;
          }};
}

void serve(http::Response& response, const http::Request& request) {
  http::Handler handler;
  {
    // Copies the handler out so that it runs unlocked; it may then call `route` itself without
    // deadlock.
    std::lock_guard lock(routesMutex);
    if (auto found = routes.find(request.path); found != routes.end()) handler = found->second;
  }
  if (!handler) {
    response.headers().set("Content-Type", "text/plain");
    response.writeHeader(404);
    response.write("no route\n");
    return;
  }
  handler(response, request);
}

void onEvaluated(GObject* view, GAsyncResult* result, gpointer data) {
  // Takes ownership of the heap-allocated pointer `evaluate` passed in, which frees it on both
  // paths. Sharing the promise keeps it valid here even if `evaluate` has already timed out and
  // returned.
  std::unique_ptr<std::shared_ptr<std::promise<std::string>>> promise(
      static_cast<std::shared_ptr<std::promise<std::string>>*>(data));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    (*promise)->set_value(std::string("error: ") + error->message);
    g_error_free(error);
    return;
  }
  // The page serialised the result itself: JSON.stringify keeps the order of object keys.
  char* json = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  (*promise)->set_value(json ? json : "undefined");
  // When the body returns nothing the result is not a string and `json` is null, which `g_free`
  // accepts.
  g_free(json);
  g_object_unref(value);
}

}  // namespace

Application& app() {
  return *application;
}

bool onMainThread() {
  return std::this_thread::get_id() == mainThread;
}

void route(const std::string& path, http::Handler handler) {
  std::lock_guard lock(routesMutex);
  routes[path] = std::move(handler);
}

void page(const std::string& path, const std::string& html) {
  route(path, [html](http::Response& response, const http::Request&) {
    response.headers().set("Content-Type", "text/html; charset=utf-8");
    response.write(html);
  });
}

void setPagePolicy(PagePolicy policy) {
  std::lock_guard lock(policyMutex);
  currentPolicy = std::move(policy);
}

void clearRoutes() {
  std::lock_guard lock(routesMutex);
  routes.clear();
}

WebKitWebView* viewOf(const WindowHandle& window) {
  auto* widget = static_cast<GtkWindow*>(window->nativeHandle());
  return widget ? WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(widget))) : nullptr;
}

// Call this from the test thread: the answer arrives through the main loop, which a wait on the
// main thread would hold up.
std::string evaluate(const WindowHandle& window, const std::string& body) {
  auto promise = std::make_shared<std::promise<std::string>>();
  auto answer = promise->get_future();
  // The inner async function lets `body` use both await and return. The newline before the closing
  // brace stops a trailing // comment in `body` from swallowing it. Results are JSON, so `return 1
  // + 1;` gives 2, while a returned string comes back with its quotes.
  const std::string script = "return JSON.stringify(await (async () => {" + body + "\n})());";
  bool started = false;
  app().invokeSync([&] {
    WebKitWebView* view = viewOf(window);
    if (!view) return;
    started = true;
    webkit_web_view_call_async_javascript_function(
        view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, onEvaluated,
        new std::shared_ptr<std::promise<std::string>>(promise));
  });
  if (!started) return "error: the window is gone";
  if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the page did not answer: " << body;
    return "error: timeout";
  }
  return answer.get();
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A last check catches a condition that came true during the final sleep; with a limit of zero
  // it is the only check.
  return condition();
}

bool waitForPage(const WindowHandle& window, const std::string& expression,
                 std::chrono::seconds limit) {
  // `!!` makes the result a boolean, so success is exactly "true". An error text, perhaps from a
  // page that is not ready, compares unequal and leads to another try.
  return waitUntil([&] { return evaluate(window, "return !!(" + expression + ");") == "true"; },
                   limit);
}

int runCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  // Only a normal exit carries a status: `exit 3` gives 3, while a shell ended by a signal gives
  // -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

unsigned screenPixel(int x, int y) {
  unsigned colour = 0;
  app().invokeSync([&] {
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
    if (!pixbuf) return;
    const guchar* p = gdk_pixbuf_read_pixels(pixbuf);
    // Packs the bytes red first: 0x12, 0x34 and 0x56 become 0x123456.
    colour = (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
    g_object_unref(pixbuf);
  });
  return colour;
}

WindowHandle WindowCloser::open(const WindowSettings& settings) {
  windows_.push_back(app().openWindow(settings));
  return windows_.back();
}

WindowCloser::~WindowCloser() {
  for (const auto& window : windows_) window->close();
}

/// Runs every test on a second thread while this thread runs the event loop.
int runAll(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no application, so it also works where no display can be opened.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  mainThread = std::this_thread::get_id();
  AppSettings settings;
  settings.name = "shell-test";
  settings.description = "GTK shell tests";
  settings.requestHandler = serve;
  settings.pages = forwardingPolicy();
  // The application sees only the program name, which keeps test arguments out of its own
  // command-line handling.
  char* programOnly[] = {argv[0], nullptr};
  auto app = createApplication(settings, 1, programOnly);
  application = app.get();

  // The event loop ends with the last window, so one window stays open until the tests end.
  WindowSettings keeperSettings;
  keeperSettings.title = "keeper";
  keeperSettings.url = "/keeper";
  keeperSettings.width = 200;
  keeperSettings.height = 100;
  keeperSettings.position = std::pair{1700, 950};
  WindowHandle keeper = app->openWindow(keeperSettings);

  int result = 1;
  std::thread tests([&] {
    result = RUN_ALL_TESTS();
    // Closing the keeper lets the event loop end once no other window is open. `result` is read
    // only after the join, so it needs no lock.
    keeper->close();
  });
  const auto error = app->run();
  tests.join();
  if (error) {
    std::fprintf(stderr, "event loop: %s\n", error->c_str());
    return 1;
  }
  return result;
}

}  // namespace tavrel::shell::gtk_test

int main(int argc, char** argv) {
  return tavrel::shell::gtk_test::runAll(argc, argv);
}
