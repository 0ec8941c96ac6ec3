#pragma once
// Lets the web views of a floating window take the first click, by running the native routine
// on the UI thread for the window and its owner.

#include <initializer_list>

#include "host/native/first_mouse.h"
#include "shell/shell.h"

namespace tavrel {

/// For `window`, then `owner` (either may be null), marks the window's web views so that a click
/// while another application is active reaches the page. Waits for the UI thread.
inline void keepAbove(shell::Application& app, const shell::WindowHandle& window,
                      const shell::WindowHandle& owner) {
  for (const shell::WindowHandle* each : {&window, &owner}) {
    if (!*each) continue;
    app.invokeSync([each] {
      // A window not yet created or already destroyed has no native window to mark.
      if (void* native = (*each)->nativeHandle()) tavrelAcceptFirstMouse(native);
    });
  }
}

}  // namespace tavrel
