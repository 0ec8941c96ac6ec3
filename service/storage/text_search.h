#pragma once
// Substring search through the trigram indexes (`transcript_search`, `note_search`): the text a
// user typed becomes one quoted phrase, so none of its characters is query syntax.

#include <optional>
#include <string>
#include <string_view>

namespace tavrel::service {

/// The full-text query that finds `text` anywhere in an indexed text, any case; none when `text`
/// holds fewer than three characters, which a trigram index cannot look up (search those by
/// scanning).
std::optional<std::string> trigramPhrase(std::string_view text);

}  // namespace tavrel::service
