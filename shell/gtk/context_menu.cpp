/*
 * Filters the menu WebKit has built each time a view emits "context-menu", rather than building a
 * new one. The handler collects the entries that pass keepsMenuEntry, empties the menu and puts
 * them back in their old order. The developer tools flag travels inside the signal's data pointer,
 * so nothing has to outlive the view.
 */
#include "shell/gtk/context_menu.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavrel::shell::gtk {
namespace {

constexpr std::array keptEntries = {
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
    WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
    WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
};

// Cut, separator, Reload, separator, Copy comes out as Cut, separator, Copy: with Reload gone, the
// second separator would follow the first and is dropped.
gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer developerTools) {
  std::vector<WebKitContextMenuItem*> kept;
  for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    const bool separator = webkit_context_menu_item_is_separator(entry);
    // One separator between groups, none at either end.
    if (separator ? !kept.empty() && !webkit_context_menu_item_is_separator(kept.back())
                  : keepsMenuEntry(webkit_context_menu_item_get_stock_action(entry),
                                   GPOINTER_TO_INT(developerTools)))
      kept.push_back(WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(entry)));
  }
  // A separator is kept before it is known whether an entry follows, so a last one is taken back
  // here along with its reference.
  if (!kept.empty() && webkit_context_menu_item_is_separator(kept.back())) {
    g_object_unref(kept.back());
    kept.pop_back();
  }
  // The references taken above keep the entries alive while the menu drops its own.
  webkit_context_menu_remove_all(menu);
  for (WebKitContextMenuItem* entry : kept) {
    webkit_context_menu_append(menu, entry);
    g_object_unref(entry);
  }
  // TRUE stops WebKit from showing the now empty menu; FALSE lets it show the trimmed one.
  return kept.empty();
}

}  // namespace

bool keepsMenuEntry(WebKitContextMenuAction action, bool developerTools) {
  if (action == WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) return developerTools;
  return std::find(keptEntries.begin(), keptEntries.end(), action) != keptEntries.end();
}

void trimContextMenu(WebKitWebView* view, bool developerTools) {
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu),
                   GINT_TO_POINTER(developerTools));
}

}  // namespace tavrel::shell::gtk
