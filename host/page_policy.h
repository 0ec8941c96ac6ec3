#pragma once
// What the app's pages may do beyond their own window: which addresses stay in the app, go to
// the desktop or go nowhere; who may capture media; where downloads are saved.

#include <string>
#include <string_view>

#include "shell/shell.h"

namespace tavrel {

/// True when `url` lies on `origin` (e.g. "tavrel://app"): the origin itself, or a path, query
/// or fragment after it, or a blob: URL made by a page of the origin.
bool onOrigin(std::string_view url, std::string_view origin);

/// Where a page's navigation to `url` goes: addresses on `origin` and blank pages stay in the
/// app; web, mail, phone and text-message addresses go to the desktop when a user asked for them;
/// everything else (file:, javascript:, data:, unknown schemes) goes nowhere.
shell::LinkAction linkAction(std::string_view url, bool userGesture, std::string_view origin);

/// The policy of windows whose own pages are on `origin`: links by linkAction, capture for pages
/// on the origin, downloads from the origin saved under a free name in the Downloads folder.
shell::PagePolicy pagePolicy(const std::string& origin);

}  // namespace tavrel
