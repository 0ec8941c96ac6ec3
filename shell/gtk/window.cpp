/*
 * Builds and drives one GTK toplevel with a WebKit view inside. Calls from other threads are moved
 * to the UI thread and do nothing once the widget is destroyed. In the other direction, static
 * signal handlers receive the object as user data, tell the owner what happened and hand listeners
 * to an event task. Mouse presses reported by the page are turned into moves or resizes carried
 * out by the window manager.
 */
#include "shell/gtk/window.h"

#include <gdk/gdkx.h>

#include <cstdio>

#include "shell/gtk/context_menu.h"
#include "shell/gtk/media_permission.h"
#include "shell/gtk/microphone_rate.h"
#include "shell/gtk/navigation.h"
#include "shell/gtk/screen_capture.h"
#include "shell/gtk/ui_thread.h"

namespace tavrel::shell::gtk {
namespace {

// Width of the band along a frameless window's edges that starts a resize.
constexpr double resizeBorder = 5;

// GDK channels run from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2. A transparent background
// forces alpha to 0 whatever the colour's own alpha is.
GdkRGBA toGdk(const Colour& colour, Background background) {
  return GdkRGBA{colour.r / 255.0, colour.g / 255.0, colour.b / 255.0,
                 background == Background::transparent ? 0.0 : colour.a / 255.0};
}

// Window managers compare timestamps to tell a fresh request from a stale one, so on X11 the
// server is asked for its current time. Other backends, and a window not yet realised, get
// `GDK_CURRENT_TIME`.
std::uint32_t serverTime(GdkWindow* window) {
  if (window && GDK_IS_X11_WINDOW(window)) return gdk_x11_get_server_time(window);
  return GDK_CURRENT_TIME;
}

}  // namespace

GtkShellWindow::GtkShellWindow(const WindowSettings& settings, WindowOwner& owner)
    : settings_(settings), owner_(owner), ignoreMouse_(settings.ignoreMouse) {}

// The signal handlers and the navigation callback keep a bare `this`, so the object must outlive
// the widgets made here.
void GtkShellWindow::build(GtkApplication* app, WebKitWebContext* context, WebKitWebView* related,
                           const std::string& uri, const ViewOptions& options) {
  logLoads_ = options.logLoads;
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  window_ = window;
  gtk_window_set_title(window, settings_.title.c_str());
  if (!settings_.name.empty()) {
    gtk_widget_set_name(GTK_WIDGET(window), settings_.name.c_str());
    gtk_window_set_role(window, settings_.name.c_str());
  }
  // The visual has to be chosen before the window is realised, hence well ahead of
  // `gtk_widget_show_all`. If the screen has no RGBA visual, the default one stays.
  if (settings_.background == Background::transparent) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window))))
      gtk_widget_set_visual(GTK_WIDGET(window), visual);
    gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
  }
  // The page draws the title bar of a hidden-inset window, so on Linux it has no frame at all.
  gtk_window_set_decorated(window,
                           !(settings_.frameless || settings_.titleBar == TitleBar::hiddenInset));
  gtk_window_set_resizable(window, settings_.resizable);
  gtk_window_set_default_size(window, settings_.width, settings_.height);
  if (settings_.minWidth > 0 || settings_.minHeight > 0) {
    GdkGeometry geometry{};
    geometry.min_width = settings_.minWidth;
    geometry.min_height = settings_.minHeight;
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  if (settings_.position) {
    gtk_window_move(window, settings_.position->first, settings_.position->second);
  } else {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
  // Every level other than normal ends up as the same keep-above hint; `level()` still tells them
  // apart.
  if (settings_.alwaysOnTop || settings_.level != WindowLevel::normal)
    gtk_window_set_keep_above(window, TRUE);
  if (settings_.skipTaskbar) {
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
  }
  if (settings_.startMaximised) gtk_window_maximize(window);

  WebKitSettings* webSettings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(webSettings, settings_.openInspector);
  // Compositing in the web process costs about 100 MiB per web process, more than the whole
  // rest of a window; the app's pages are light enough to paint without it.
  webkit_settings_set_hardware_acceleration_policy(webSettings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // Meetings capture and send media; the capture policy decides who may.
  webkit_settings_set_enable_media_stream(webSettings, TRUE);
  webkit_settings_set_enable_webrtc(webSettings, TRUE);
  webkit_settings_set_enable_mock_capture_devices(webSettings, options.mockCapture);
  offerScreenCaptureOnlyWithPortal(webSettings);
  // Scripts that run in every page before its own.
  WebKitUserContentManager* scripts = webkit_user_content_manager_new();
  askMicrophonesForARate(scripts);
  // A related view takes its context and automation control from the view it is related to.
  auto* view = WEBKIT_WEB_VIEW(
      related ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings", webSettings,
                             "user-content-manager", scripts, nullptr)
              : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", webSettings,
                             "user-content-manager", scripts, "is-controlled-by-automation",
                             options.automation, nullptr));
  // The view holds its own references to both objects, so the local ones are released.
  g_object_unref(webSettings);
  g_object_unref(scripts);
  view_ = view;
  const GdkRGBA background = toGdk(settings_.backgroundColour, settings_.background);
  webkit_web_view_set_background_color(view, &background);
  // A window that may not be resized keeps the size it is given rather than its content's.
  if (!settings_.resizable)
    gtk_widget_set_size_request(GTK_WIDGET(view), settings_.width, settings_.height);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  // Connected before the load starts and the window is shown, so the first load and map events
  // reach the handlers.
  g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(onDestroy), this);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(onFocusIn), this);
  g_signal_connect(window, "map-event", G_CALLBACK(onMap), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
  guardNavigation(view, owner_.pagePolicy(),
                  [this](const std::string& url) { owner_.openInMainWindow(url); });
  answerCaptureRequests(view, owner_.pagePolicy());
  trimContextMenu(view, settings_.openInspector);

  gtk_application_add_window(app, window);
  webkit_web_view_load_uri(view, uri.c_str());
  gtk_widget_show_all(GTK_WIDGET(window));
  // The input shape belongs to the GdkWindow, which exists only once the widget is realised, so
  // this must follow the show call.
  applyIgnoreMouse();
  if (settings_.openInspector) webkit_web_inspector_show(webkit_web_view_get_inspector(view));
}

// `window_` is checked on the UI thread, the same thread on which `onDestroy` clears it, so the
// window cannot vanish between the check and the work. The caller blocks meanwhile and must not
// hold a lock the UI thread may want, such as `listenersMutex_`.
void GtkShellWindow::withWindow(const std::function<void(GtkWindow*)>& work) {
  runOnUiAndWait([&] {
    if (window_) work(window_);
  });
}

void GtkShellWindow::setPosition(int x, int y) {
  withWindow([&](GtkWindow* window) { gtk_window_move(window, x, y); });
}

void GtkShellWindow::setSize(int width, int height) {
  withWindow([&](GtkWindow* window) {
    // GTK sizes a non-resizable window from its content's request, so without this line the resize
    // below would have no effect.
    if (!settings_.resizable) gtk_widget_set_size_request(GTK_WIDGET(view_), width, height);
    gtk_window_resize(window, width, height);
  });
}

void GtkShellWindow::focus() {
  withWindow([](GtkWindow* window) {
    gtk_window_present_with_time(window, serverTime(gtk_widget_get_window(GTK_WIDGET(window))));
  });
}

void GtkShellWindow::show() {
  withWindow([](GtkWindow* window) { gtk_widget_show(GTK_WIDGET(window)); });
}

void GtkShellWindow::unminimise() {
  withWindow([](GtkWindow* window) { gtk_window_deiconify(window); });
}

void GtkShellWindow::close() {
  // Asks for closing as a title bar button would, so the request passes through `onDelete` and the
  // closing listeners hear of it. Destroying the widget directly would skip them.
  withWindow([](GtkWindow* window) { gtk_window_close(window); });
}

void GtkShellWindow::setIgnoreMouse(bool ignore) {
  withWindow([&](GtkWindow*) {
    // Stored even if there is no GdkWindow yet; `onMap` applies it later.
    ignoreMouse_ = ignore;
    applyIgnoreMouse();
  });
}

// Needs a live `window_`: `build` has just made it, `withWindow` has checked it, and `onMap` runs
// only for an existing widget.
void GtkShellWindow::applyIgnoreMouse() {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!gdkWindow) return;
  if (ignoreMouse_) {
    // An empty input shape lets every pointer event fall through to what lies beneath.
    cairo_region_t* empty = cairo_region_create();
    gdk_window_input_shape_combine_region(gdkWindow, empty, 0, 0);
    cairo_region_destroy(empty);
  } else {
    // A null region removes the shape, so the whole window takes pointer input again.
    gdk_window_input_shape_combine_region(gdkWindow, nullptr, 0, 0);
  }
}

void* GtkShellWindow::nativeHandle() {
  void* handle = nullptr;
  // The pointer is only a snapshot. The window can be destroyed as soon as this returns, so use
  // the handle on the UI thread.
  runOnUiAndWait([&] { handle = window_; });
  return handle;
}

void GtkShellWindow::onFocus(std::function<void()> listener) {
  std::lock_guard lock(listenersMutex_);
  focusListeners_.push_back(std::move(listener));
}

void GtkShellWindow::onClosing(std::function<void()> listener) {
  std::lock_guard lock(listenersMutex_);
  closingListeners_.push_back(std::move(listener));
}

// Copies the list under the lock and runs it outside, so a listener may register another without
// deadlock. The queued task owns its copy and does not touch this object, which may be gone by the
// time it runs.
void GtkShellWindow::notify(const std::vector<std::function<void()>>& listeners) {
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard lock(listenersMutex_);
    copy = listeners;
  }
  if (copy.empty()) return;
  owner_.dispatchEvent([copy = std::move(copy)] {
    for (const auto& listener : copy) listener();
  });
}

Rect GtkShellWindow::workArea() const {
  if (!window_) return {};
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  // An unrealised window is on no monitor yet, so the primary one stands in. A display may name no
  // primary, in which case the first monitor is used, and an empty rectangle is returned if there
  // is none.
  GdkMonitor* monitor = gdkWindow ? gdk_display_get_monitor_at_window(display, gdkWindow)
                                  : gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return {};
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return {area.x, area.y, area.width, area.height};
}

bool GtkShellWindow::edgeResizing() const {
  return settings_.resizable &&
         (settings_.frameless || settings_.titleBar == TitleBar::hiddenInset);
}

PressAction GtkShellWindow::press(double x, double y, bool onDragRegion) {
  if (!window_) return PressAction::none;
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  // In an 800 by 600 window the left band is x below 5 and the right band starts at 795. A press
  // at (3, 598) is therefore both left and bottom, which selects the south-west corner below.
  const bool left = x < resizeBorder;
  const bool right = x >= width - resizeBorder;
  const bool top = y < resizeBorder;
  const bool bottom = y >= height - resizeBorder;
  // A maximised window has no edges to pull, so there only a drag region counts.
  const bool onEdge =
      edgeResizing() && !gtk_window_is_maximized(window_) && (left || right || top || bottom);
  if (!onEdge && !onDragRegion) return PressAction::none;

  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkDevice* pointer = gdk_seat_get_pointer(
      gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window_))));
  int rootX = 0;
  int rootY = 0;
  // The window manager wants root coordinates, while `x` and `y` are relative to the page, so the
  // pointer's position is read anew.
  gdk_device_get_position(pointer, nullptr, &rootX, &rootY);
  // Stays empty without a GdkWindow, which makes `held` false and starts no drag.
  GdkModifierType mask{};
  if (gdkWindow) gdk_window_get_device_position(gdkWindow, pointer, nullptr, nullptr, &mask);
  // The press reaches us through the page a moment later; a button already released must not
  // leave the window manager moving the window until the next click.
  const bool held = (mask & GDK_BUTTON1_MASK) != 0;
  const std::uint32_t time = serverTime(gdkWindow);
  // Edges win over drag regions, so a page's title bar that reaches the top of the window still
  // leaves a strip for resizing.
  if (onEdge) {
    GdkWindowEdge edge = top      ? (left    ? GDK_WINDOW_EDGE_NORTH_WEST
                                     : right ? GDK_WINDOW_EDGE_NORTH_EAST
                                             : GDK_WINDOW_EDGE_NORTH)
                         : bottom ? (left    ? GDK_WINDOW_EDGE_SOUTH_WEST
                                     : right ? GDK_WINDOW_EDGE_SOUTH_EAST
                                             : GDK_WINDOW_EDGE_SOUTH)
                         : left   ? GDK_WINDOW_EDGE_WEST
                                  : GDK_WINDOW_EDGE_EAST;
    // Without a held button the drag is left out, but the caller still learns what kind of press
    // it was.
    if (held) gtk_window_begin_resize_drag(window_, edge, 1, rootX, rootY, time);
    return PressAction::resize;
  }
  if (held) gtk_window_begin_move_drag(window_, 1, rootX, rootY, time);
  return PressAction::move;
}

gboolean GtkShellWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // A window can receive more than one delete event; the flag lets the closing listeners run for
  // the first alone. Returning FALSE lets GTK go on to destroy the window.
  if (!window->closingSent_) {
    window->closingSent_ = true;
    window->notify(window->closingListeners_);
  }
  return FALSE;
}

void GtkShellWindow::onDestroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // Cleared before the owner is told, so anything it calls on this object already finds the window
  // gone.
  window->window_ = nullptr;
  window->view_ = nullptr;
  // Last: the owner may drop its reference to this object.
  window->owner_.windowDestroyed(*window);
}

gboolean GtkShellWindow::onFocusIn(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  window->notify(window->focusListeners_);
  window->owner_.windowRaised(*window);
  // FALSE passes the event on, so GTK's own focus handling still takes place.
  return FALSE;
}

gboolean GtkShellWindow::onMap(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // Applies a setting that was stored while there was no GdkWindow to shape.
  window->applyIgnoreMouse();
  window->owner_.windowRaised(*window);
  return FALSE;
}

void GtkShellWindow::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // WebKit also reports a failed load as finished, so the line means that loading ended, not that
  // it succeeded.
  if (event == WEBKIT_LOAD_FINISHED && window->logLoads_) {
    std::fprintf(stderr, "load-finished %s\n", webkit_web_view_get_uri(view));
    std::fflush(stderr);
  }
}

}  // namespace tavrel::shell::gtk
