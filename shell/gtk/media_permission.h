#pragma once
// Answers a web view's requests for the microphone, camera, screen and device labels by the
// policy; WebKit refuses such requests when nobody answers them.

#include <webkit2/webkit2.h>

#include "shell/shell.h"

namespace tavrel::shell::gtk {

/// UI thread: answers `view`'s capture and device-label requests by `policy.capture` for the
/// page's address; `policy` must outlive the view. Other permission requests keep WebKit's
/// answer (refused).
void answerCaptureRequests(WebKitWebView* view, const PagePolicy& policy);

}  // namespace tavrel::shell::gtk
