#pragma once
// Delivers a shell event to one page, where the page runtime hands it to its `Events.On`
// listeners; pages without the runtime ignore it.

#include <webkit2/webkit2.h>

#include <string>

namespace tavrel::shell::gtk {

/// UI thread: calls the `event` listeners of `view`'s page with the parsed `json`.
void dispatchToPage(WebKitWebView* view, const std::string& event, const std::string& json);

}  // namespace tavrel::shell::gtk
