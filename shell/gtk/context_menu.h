#pragma once
// The right-click menu of a desktop app: editing and copying text, spelling; nothing that
// navigates, reloads or inspects unless developer tools are on.

#include <webkit2/webkit2.h>

namespace tavrel::shell::gtk {

/// True for an entry the menu keeps; inspecting only with `developerTools`.
bool keepsMenuEntry(WebKitContextMenuAction action, bool developerTools);

/// UI thread: trims `view`'s right-click menu to the kept entries; no menu when none is left.
void trimContextMenu(WebKitWebView* view, bool developerTools);

}  // namespace tavrel::shell::gtk
