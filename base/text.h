#pragma once
// Text helpers for protocol text: ASCII case folding (header names, JSON keys, flag values,
// file extensions) and URL percent-escaping. None of them looks at the locale.

#include <optional>
#include <string>
#include <string_view>

namespace tavrel::text {

/// `text` with ASCII capitals lowered; other bytes stay as they are.
std::string asciiLower(std::string_view text);

/// True when `a` and `b` are equal after ASCII case folding.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// `text` without ASCII white space (space, tab, line breaks) at either end.
std::string_view trimWhitespace(std::string_view text);

/// Percent-escapes every byte but ASCII letters, digits and those in `kept` ("%XX", capitals).
std::string percentEscape(std::string_view text, std::string_view kept);

/// Escapes a query key or value: unreserved bytes stay, a space becomes "+", the rest "%XX".
std::string escapeQueryComponent(std::string_view text);

/// Decodes "%XX" escapes (and "+" as a space when `plusAsSpace`); none when an escape is
/// malformed.
std::optional<std::string> percentUnescape(std::string_view text, bool plusAsSpace = false);

/// True when `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
/// beyond U+10FFFF).
bool isUtf8(std::string_view text);

/// At most `most` bytes of `text`, cut before a UTF-8 sequence rather than inside one.
std::string utf8Prefix(std::string_view text, std::size_t most);

}  // namespace tavrel::text
