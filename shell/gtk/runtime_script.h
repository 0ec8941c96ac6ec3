#pragma once
// The page runtime module's source, compiled in from runtime.js.

#include <string_view>

namespace tavrel::shell::gtk {

/// The text of "/__tavrel/runtime.js".
extern const std::string_view runtimeScript;

}  // namespace tavrel::shell::gtk
