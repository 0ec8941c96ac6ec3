#pragma once
// Saves the downloads pages start where the policy says, never over an existing file, and tells
// the page how it went.

#include <webkit2/webkit2.h>

#include "shell/shell.h"

namespace tavrel::shell::gtk {

/// The user's Downloads folder (XDG), made when missing.
std::string downloadsFolder();

/// UI thread: saves every download started on `context` to the file `policy.download` names,
/// or cancels it when there is none; `policy` must outlive the context. When it ends, the page
/// that started it gets a "download" event: {"file": path, "saved": true} or
/// {"file": path or "", "saved": false, "error": message}.
void handleDownloads(WebKitWebContext* context, const PagePolicy& policy);

}  // namespace tavrel::shell::gtk
