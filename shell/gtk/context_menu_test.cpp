// The right-click menu keeps what a desktop app offers: editing and copying, never navigating,
// reloading or inspecting unless developer tools are on.
#include "shell/gtk/context_menu.h"

#include <gtest/gtest.h>

namespace tavrel::shell::gtk {
namespace {

// Checks the predicate by itself, which needs no web view and no display. Reload and Inspect
// Element each appear with developer tools off and on: the flag must bring back inspecting and
// leave reloading out. The custom action stands for entries without a stock action of WebKit's
// own, which must go too.
TEST(ContextMenu, KeepsEditingAndCopyingOnly) {
  // Each row holds the action, whether developer tools are on, and whether the entry should stay.
  const std::tuple<WebKitContextMenuAction, bool, bool> cases[] = {
      {WEBKIT_CONTEXT_MENU_ACTION_CUT, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_STOP, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, true, true},
  };
  // EXPECT_EQ carries on after a mismatch, so one run reports every wrong row; the message gives
  // the action as its enum number.
  for (const auto& [action, developerTools, kept] : cases)
    EXPECT_EQ(keepsMenuEntry(action, developerTools), kept)
        << "action " << action << " developer tools " << developerTools;
}

}  // namespace
}  // namespace tavrel::shell::gtk
