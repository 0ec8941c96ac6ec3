/*
 * Answers the paths under the runtime prefix: either the script module itself or one operation on
 * the calling page's window. `serveRuntime` takes the operation's name from the end of the path,
 * finds it in a table and passes it the window and the parsed body. What the operation returns
 * becomes the JSON answer; bad arguments are reported by throwing, which becomes a 400 with the
 * message as text.
 */
#include "shell/gtk/runtime.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shell/gtk/runtime_script.h"
#include "shell/gtk/ui_thread.h"
#include "shell/gtk/window.h"

namespace tavrel::shell::gtk {
namespace {

using nlohmann::json;

constexpr std::string_view prefix = "/__tavrel/";
constexpr std::string_view windowPrefix = "/__tavrel/window/";

void answerText(http::Response& response, int status, std::string_view text) {
  response.headers().set("Content-Type", "text/plain; charset=utf-8");
  response.writeHeader(status);
  response.write(text);
}

// Marked no-store because the answers report live window state, which a cached copy would get
// wrong. The status is left at the response's default.
void answerJson(http::Response& response, const json& value) {
  response.headers().set("Content-Type", "application/json");
  response.headers().set("Cache-Control", "no-store");
  response.write(value.dump());
}

// Tests `contains` first because indexing a const json object by a missing key is undefined.
// Fractions are accepted and cut: 10.7 becomes 10.
int intField(const json& body, const char* name) {
  if (!body.contains(name) || !body[name].is_number()) {
    throw std::invalid_argument(std::string("missing number \"") + name + "\"");
  }
  return body[name].get<int>();
}

using Operation = std::function<json(GtkShellWindow&, GtkWindow*, const json& body)>;

const std::map<std::string, Operation, std::less<>>& operations() {
  static const std::map<std::string, Operation, std::less<>> table = {
      {"position",
       [](GtkShellWindow&, GtkWindow* window, const json&) {
         int x = 0, y = 0;
         gtk_window_get_position(window, &x, &y);
         return json{{"x", x}, {"y", y}};
       }},
      {"set-position",
       [](GtkShellWindow&, GtkWindow* window, const json& body) {
         // Both fields are read before the move, so a missing "y" leaves the window where it was.
         gtk_window_move(window, intField(body, "x"), intField(body, "y"));
         return json::object();
       }},
      {"size",
       [](GtkShellWindow&, GtkWindow* window, const json&) {
         int width = 0, height = 0;
         gtk_window_get_size(window, &width, &height);
         return json{{"width", width}, {"height", height}};
       }},
      {"set-size",
       [](GtkShellWindow& shellWindow, GtkWindow*, const json& body) {
         const int width = intField(body, "width");
         const int height = intField(body, "height");
         // A width of 640 with a height of 0 throws here, before anything changes.
         if (width <= 0 || height <= 0) throw std::invalid_argument("size must be positive");
         shellWindow.setSize(width, height);
         return json::object();
       }},
      {"work-area",
       [](GtkShellWindow& shellWindow, GtkWindow*, const json&) {
         const Rect area = shellWindow.workArea();
         return json{{"x", area.x}, {"y", area.y}, {"width", area.width}, {"height", area.height}};
       }},
      {"minimise",
       [](GtkShellWindow&, GtkWindow* window, const json&) {
         gtk_window_iconify(window);
         return json::object();
       }},
      {"toggle-maximise",
       [](GtkShellWindow&, GtkWindow* window, const json&) {
         // The window manager applies the change later, so "is-maximised" may report the old state
         // for a moment after this answer.
         if (gtk_window_is_maximized(window)) {
           gtk_window_unmaximize(window);
         } else {
           gtk_window_maximize(window);
         }
         return json::object();
       }},
      {"is-maximised",
       [](GtkShellWindow&, GtkWindow* window, const json&) {
         return json{{"maximised", static_cast<bool>(gtk_window_is_maximized(window))}};
       }},
      {"close",
       [](GtkShellWindow&, GtkWindow* window, const json&) {
         // Closed after this answer went back, so the page's promise settles first; the weak
         // reference skips a window destroyed in between.
         auto weak = std::shared_ptr<GWeakRef>(new GWeakRef, [](GWeakRef* ref) {
           g_weak_ref_clear(ref);
           delete ref;
         });
         // A GWeakRef must keep its address while in use, so it lives on the heap behind a
         // shared_ptr that copies of the closure can share.
         g_weak_ref_init(weak.get(), window);
         postToUi([weak] {
           // Yields a strong reference, or null for a destroyed window, so the window can't vanish
           // during the close and must be unreferenced after it.
           if (auto* alive = static_cast<GtkWindow*>(g_weak_ref_get(weak.get()))) {
             gtk_window_close(alive);
             g_object_unref(alive);
           }
         });
         return json::object();
       }},
      {"frame",
       [](GtkShellWindow& shellWindow, GtkWindow*, const json&) {
         return json{{"edgeResizing", shellWindow.edgeResizing()}};
       }},
      {"press",
       [](GtkShellWindow& shellWindow, GtkWindow*, const json& body) {
         if (!body.contains("x") || !body["x"].is_number() || !body.contains("y") ||
             !body["y"].is_number()) {
           throw std::invalid_argument("missing press coordinates");
         }
         // A missing "drag" counts as false, while one of another type throws and ends as a 400.
         const bool drag = body.value("drag", false);
         const PressAction action =
             shellWindow.press(body["x"].get<double>(), body["y"].get<double>(), drag);
         return json{{"action", action == PressAction::move     ? "move"
                                : action == PressAction::resize ? "resize"
                                                                : "none"}};
       }},
  };
  return table;
}

}  // namespace

bool isRuntimePath(std::string_view path) {
  // The prefix ends in a slash, so "/__tavrel" alone still goes to the application's handler.
  return path.starts_with(prefix);
}

void serveRuntime(http::Response& response, const http::Request& request, GtkShellWindow* window) {
  if (request.path == "/__tavrel/runtime.js") {
    response.headers().set("Content-Type", "text/javascript; charset=utf-8");
    response.writeStatic(runtimeScript);
    return;
  }
  // "/__tavrel/window/size" looks up "size"; a path outside the window prefix gets the same 404 as
  // an unknown operation.
  const auto found = request.path.starts_with(windowPrefix)
                         ? operations().find(request.path.substr(windowPrefix.size()))
                         : operations().end();
  if (found == operations().end()) {
    answerText(response, 404, "404 page not found\n");
    return;
  }
  if (!window || !window->widget()) {
    answerText(response, 409, "the page has no window\n");
    return;
  }
  json body = json::object();
  // An empty body stands for {}, so operations without arguments can be called with none.
  if (!request.body.empty()) {
    // With exceptions off, broken JSON comes back as a discarded value. Valid JSON such as [1] is
    // refused too, since operations look fields up by name.
    body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
      answerText(response, 400, "the body is not a JSON object\n");
      return;
    }
  }
  try {
    answerJson(response, found->second(*window, window->widget(), body));
  } catch (const std::exception& error) {
    answerText(response, 400, std::string(error.what()) + "\n");
  }
}

}  // namespace tavrel::shell::gtk
