#pragma once
// The desktop shell: the application, web-view windows, the request hook for the app's own
// origin, displays, window events, single instance, running work on the UI thread and custom
// events. The host depends on this header only; each platform implements it in its own folder.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/http.h"

namespace tavrel::shell {

/// A rectangle in the shell's logical coordinates.
struct Rect {
  int x = 0;       ///< left edge
  int y = 0;       ///< top edge
  int width = 0;   ///< width, 0 when unknown
  int height = 0;  ///< height, 0 when unknown
};

/// One display as the shell reports it.
struct Display {
  std::string name;      ///< the output's name, e.g. "DUMMY0"
  Rect bounds;           ///< the whole display
  Rect workArea;         ///< the display less panels and docks; width 0 when unknown
  bool primary = false;  ///< the primary display
};

/// An RGBA colour, 0 to 255 per channel.
struct Colour {
  std::uint8_t r = 255;  ///< red
  std::uint8_t g = 255;  ///< green
  std::uint8_t b = 255;  ///< blue
  std::uint8_t a = 255;  ///< alpha, 0 fully transparent
};

/// Whether a window's background shows what lies beneath it.
enum class Background { solid, transparent };

/// Title-bar style of a framed window.
enum class TitleBar {
  standard,     ///< the platform's title bar
  hiddenInset,  ///< the page draws its own title bar (frameless on Linux)
};

/// Stacking levels, lowest first; every level above `normal` stays above other applications.
enum class WindowLevel : int { normal = 0, floating = 3, modalPanel = 8, status = 25 };

/// Everything a window is created from. Fields left alone keep these defaults.
struct WindowSettings {
  std::string name;   ///< an internal name, may be empty
  std::string title;  ///< the window title
  std::string url;    ///< a path on the app's own origin, e.g. "/dashboard"
  int width = 800;    ///< initial width
  int height = 600;   ///< initial height
  int minWidth = 0;   ///< minimum width, 0 for none
  int minHeight = 0;  ///< minimum height, 0 for none
  std::optional<std::pair<int, int>> position;  ///< top-left corner; absent means centred
  bool startMaximised = false;                  ///< open maximised
  bool frameless = false;                       ///< no platform decorations
  bool resizable = true;                        ///< the user may resize
  bool alwaysOnTop = false;                     ///< keep above other applications
  Background background = Background::solid;    ///< background type
  Colour backgroundColour;                      ///< background colour of window and web view
  WindowLevel level = WindowLevel::normal;      ///< stacking level among our own windows
  bool contentProtection = false;               ///< hide from screen capture where the platform can
  bool ignoreMouse = false;                     ///< let clicks pass through from the start
  bool openInspector = false;                   ///< open the web inspector at start
  TitleBar titleBar = TitleBar::standard;       ///< title-bar style
  bool fullScreenNone = false;                  ///< take no part in full screen (macOS)
  bool skipTaskbar = false;                     ///< keep out of the task bar
};

/// A native window. Every operation may be called from any thread; it runs on the UI thread and
/// does nothing once the window is gone.
class Window {
 public:
  virtual ~Window() = default;
  /// Moves the window's top-left corner.
  virtual void setPosition(int x, int y) = 0;
  /// Resizes the window.
  virtual void setSize(int width, int height) = 0;
  /// Gives the window the keyboard focus.
  virtual void focus() = 0;
  /// Shows the window.
  virtual void show() = 0;
  /// Restores the window from minimised.
  virtual void unminimise() = 0;
  /// Closes the window (its closing listeners run).
  virtual void close() = 0;
  /// Lets mouse events pass through (true) or take them (false).
  virtual void setIgnoreMouse(bool ignore) = 0;
  /// The platform window (GtkWindow* on Linux, NSWindow* on macOS); null once destroyed.
  virtual void* nativeHandle() = 0;
  /// Calls `listener` when the window gains focus, on a task that is not the UI thread.
  virtual void onFocus(std::function<void()> listener) = 0;
  /// Calls `listener` when the window is closing, on a task that is not the UI thread.
  virtual void onClosing(std::function<void()> listener) = 0;
};

/// A shared handle to a window; it stays valid after the window is gone.
using WindowHandle = std::shared_ptr<Window>;

/// What a second launch hands over to the running instance.
struct SecondLaunch {
  std::vector<std::string> args;            ///< the second process's arguments
  std::string workingDirectory;             ///< its working directory
  std::map<std::string, std::string> data;  ///< additional data (always empty here)
};

/// Makes the application single-instance.
struct SingleInstance {
  std::string id;  ///< reverse-DNS identifier shared by every instance
  /// Runs in the first instance for each later launch, on a task that is not the UI thread.
  std::function<void(const SecondLaunch&)> onSecondLaunch;
};

/// The origin of the app's own pages for `scheme`: windows load `<scheme>://app<path>`.
inline std::string appOrigin(const std::string& scheme) {
  return scheme + "://app";
}

/// Where an address that a page navigates to or opens in a new window goes.
enum class LinkAction {
  app,       ///< loads in the app: in the page's own window, a new window's in the main window
  external,  ///< goes to the desktop's handler for its scheme (the default browser, mail)
  refuse,    ///< goes nowhere; the shell logs it
};

/// A download a page started.
struct DownloadRequest {
  std::string url;            ///< the download's address; a file made by a page is a blob: URL
  std::string suggestedName;  ///< the file name the page gave, untrusted
  std::string folder;         ///< the user's Downloads folder
};

/// What pages may do beyond showing their own window. The host decides; the shell asks on the UI
/// thread and obeys. A function left empty refuses everything it would decide.
struct PagePolicy {
  /// Where `url` goes when a page navigates to it; `userGesture` is false for loads no user
  /// asked for (redirects, frames, scripts on their own).
  std::function<LinkAction(const std::string& url, bool userGesture)> link;
  /// Whether the page at `pageUrl` may capture the microphone, camera or screen and read device
  /// labels.
  std::function<bool(const std::string& pageUrl)> capture;
  /// The file a download is saved to; none, or an exception, refuses it. The shell never
  /// overwrites a file.
  std::function<std::optional<std::string>(const DownloadRequest& download)> download;
};

/// Everything the application is created from.
struct AppSettings {
  std::string name;                              ///< application name
  std::string description;                       ///< one-line description
  bool terminateAfterLastWindowClosed = true;    ///< end the event loop with the last window
  http::Handler requestHandler;                  ///< answers every request to the app's own origin
  std::string scheme = "tavrel";                 ///< the URI scheme of the app's own origin
  std::optional<SingleInstance> singleInstance;  ///< absent: every launch stands alone
  PagePolicy pages;                              ///< links, capture and downloads of the pages
};

/// The running application.
class Application {
 public:
  virtual ~Application() = default;
  /// Opens a web-view window; callable from any thread.
  virtual WindowHandle openWindow(const WindowSettings& settings) = 0;
  /// The current display list, primary or not, in the platform's order.
  virtual std::vector<Display> displays() = 0;
  /// Runs `work` on the UI thread and waits for it; runs it at once when already there.
  virtual void invokeSync(const std::function<void()>& work) = 0;
  /// Delivers a named event with a JSON payload to the listeners and to every web view.
  virtual void emit(const std::string& event, const std::string& json) = 0;
  /// Calls `listener` with the JSON payload of every later `emit` of `event`.
  virtual void onEvent(const std::string& event,
                       std::function<void(const std::string& json)> listener) = 0;
  /// Runs the event loop until the application ends; returns an error message or none.
  virtual std::optional<std::string> run() = 0;
  /// Ends the event loop from any thread; run() then returns with no error.
  virtual void quit() = 0;
};

/// Creates the application. With single instance set and another instance running, hands this
/// launch over and ends the process with status 0. Throws std::runtime_error when the platform
/// cannot start (for example no display).
std::unique_ptr<Application> createApplication(const AppSettings& settings, int argc, char** argv);

}  // namespace tavrel::shell
