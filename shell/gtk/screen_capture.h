#pragma once
// Screen and window sharing on Linux goes through the desktop's ScreenCast portal. Where the
// session has none, the pages must not be offered a picker that can only fail, so the views are
// built without display capture.

#include <webkit2/webkit2.h>

namespace tavrel::shell::gtk {

/// UI thread: whether the session bus has the desktop portal running or able to start (asked
/// once per process; false without a session bus).
bool screenCastPortalExists();

/// UI thread: switches display capture off in `settings` when no portal can serve it.
void offerScreenCaptureOnlyWithPortal(WebKitSettings* settings);

}  // namespace tavrel::shell::gtk
