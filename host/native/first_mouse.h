#pragma once
// The first click into a floating annotation window while another application is active must
// reach the page, not only activate the window.

namespace tavrel {

#if defined(__APPLE__)
/// Makes every WKWebView inside `window` (an NSWindow*) accept the first mouse click; the first
/// call in the process installs the answer. Runs on the UI thread only.
void tavrelAcceptFirstMouse(void* window);
#else
/// On X11 the window manager passes the click that activates a window on to it, and WebKitGTK
/// hands it to the page, so there is nothing to change.
inline void tavrelAcceptFirstMouse(void*) {}
#endif

}  // namespace tavrel
