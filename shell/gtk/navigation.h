#pragma once
// Keeps a web view on the addresses the policy lets into the app: every navigation and every
// new-window request (a target="_blank" link, window.open) goes where `PagePolicy::link` says.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "shell/shell.h"

namespace tavrel::shell::gtk {

/// UI thread: guards `view`'s navigations by `policy`, which must outlive the view. An address
/// of a new-window request that stays in the app goes to `openInApp`; one for the desktop goes
/// to its default handler; a refused one is logged.
void guardNavigation(WebKitWebView* view, const PagePolicy& policy,
                     std::function<void(const std::string& url)> openInApp);

}  // namespace tavrel::shell::gtk
