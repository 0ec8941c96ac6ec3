#pragma once
// A GTK window holding one web view, created from WindowSettings.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace tavrel::shell::gtk {

class GtkShellWindow;

/// What a window needs from the application that owns it.
class WindowOwner {
 public:
  virtual ~WindowOwner() = default;
  /// Runs `task` on an event task (never the UI thread).
  virtual void dispatchEvent(std::function<void()> task) = 0;
  /// Called on the UI thread when one of our windows was mapped or focused.
  virtual void windowRaised(GtkShellWindow& window) = 0;
  /// Called on the UI thread when a window's widget is destroyed.
  virtual void windowDestroyed(GtkShellWindow& window) = 0;
  /// What the window's pages may do beyond their own window; lives as long as the owner.
  virtual const PagePolicy& pagePolicy() const = 0;
  /// UI thread: loads an address a page asked to open in a new window, in the main window.
  virtual void openInMainWindow(const std::string& url) = 0;
};

/// How the application's environment sets up every web view.
struct ViewOptions {
  bool automation = false;   ///< controlled by WebDriver
  bool logLoads = false;     ///< writes "load-finished <url>" to standard error
  bool mockCapture = false;  ///< WebKit's mock microphone, camera and screen replace real ones
};

/// How the page runtime asked to start a pointer drag.
enum class PressAction { none, move, resize };

/// A web-view window. Public Window operations are safe from any thread; the members marked
/// "UI thread" must only be called there.
class GtkShellWindow final : public Window {
 public:
  /// Keeps the settings; `build` makes the widgets.
  GtkShellWindow(const WindowSettings& settings, WindowOwner& owner);

  /// UI thread: creates the window and its web view (related to `related` when given), adds it
  /// to `app`, loads `uri` and shows it.
  void build(GtkApplication* app, WebKitWebContext* context, WebKitWebView* related,
             const std::string& uri, const ViewOptions& options);

  void setPosition(int x, int y) override;
  void setSize(int width, int height) override;
  void focus() override;
  void show() override;
  void unminimise() override;
  void close() override;
  void setIgnoreMouse(bool ignore) override;
  void* nativeHandle() override;
  void onFocus(std::function<void()> listener) override;
  void onClosing(std::function<void()> listener) override;

  /// UI thread: the window widget, null once destroyed.
  GtkWindow* widget() const { return window_; }
  /// UI thread: the web view, null once destroyed.
  WebKitWebView* view() const { return view_; }
  /// The stacking level the window was created with.
  WindowLevel level() const { return settings_.level; }
  /// UI thread: the work area of the display holding the window.
  Rect workArea() const;
  /// UI thread: starts a window move or an edge resize for a primary-button press at (x, y) in
  /// the page, when the press is on a frameless resizable window's edge or on a drag region.
  PressAction press(double x, double y, bool onDragRegion);
  /// True when the page may resize the window from its edges (frameless and resizable).
  bool edgeResizing() const;

 private:
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);
  static gboolean onFocusIn(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onMap(GtkWidget*, GdkEvent*, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);

  void applyIgnoreMouse();
  void notify(const std::vector<std::function<void()>>& listeners);
  /// Runs `work` with the live window on the UI thread; nothing once it is gone.
  void withWindow(const std::function<void(GtkWindow*)>& work);

  WindowSettings settings_;
  WindowOwner& owner_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool ignoreMouse_ = false;
  bool closingSent_ = false;
  bool logLoads_ = false;

  std::mutex listenersMutex_;
  std::vector<std::function<void()>> focusListeners_;
  std::vector<std::function<void()>> closingListeners_;
};

}  // namespace tavrel::shell::gtk
