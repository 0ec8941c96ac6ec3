#pragma once
// Lexical clean-up of URL paths, shared by the site handler and the file server.

#include <string>
#include <string_view>

namespace tavrel {

/// The shortest equivalent of `path` by pure text rules: repeated slashes collapse, "." segments
/// vanish, ".." removes the segment before it (and vanishes at the root), a trailing slash goes.
/// A rooted path stays rooted; an empty result is "." (or "/" when rooted).
std::string cleanPath(std::string_view path);

/// The last segment of `path` after trailing slashes are dropped ("." for empty, "/" for root).
std::string_view lastSegment(std::string_view path);

}  // namespace tavrel
