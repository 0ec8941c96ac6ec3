#pragma once
// The local annotation API: pages post "open", "draw", "screen", "close" and the webcam requests
// here, and the controller keeps the small state of annotation mode while it drives the window
// host.

#include <mutex>

#include "base/http.h"
#include "host/local_api.h"
#include "host/window_host.h"

namespace tavrel {

/// Serves the requests under "/desktop-api/annotation/" and owns annotation mode's state.
class annotationController {
 public:
  /// The path prefix the router hands to this controller.
  static constexpr std::string_view prefix = localapi::annotationPrefix;

  /// Drives `host`, which must outlive the controller.
  explicit annotationController(windowHost& host);

  /// Serves one request; safe to call from several threads at once.
  void ServeHTTP(http::Response& response, const http::Request& request);
  /// Ends annotation mode and closes the webcam bubble (the main window is closing).
  void Close();

 private:
  void closeLocked();
  /// Leaves annotation mode when the user closed its windows through the window manager.
  void followUserClose();

  std::mutex mu;
  windowHost& host;
  bool open = false;
  bool drawing = false;
  int screen = 0;
};

}  // namespace tavrel
