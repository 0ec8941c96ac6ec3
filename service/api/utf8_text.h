#pragma once
// The check every text input passes: stored names, queries and form fields must be UTF-8, or
// mail headers, JSON replies and the web page each mangle them differently.

#include <string_view>

namespace tavrel::service {

/// True when `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
/// beyond U+10FFFF).
bool isUtf8(std::string_view text);

}  // namespace tavrel::service
