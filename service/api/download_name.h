#pragma once
// The Content-Disposition of a download: the name a user gave a file, cleaned so that it cannot
// break out of the header or name a path, with its UTF-8 form kept for browsers (RFC 6266).

#include <string>
#include <string_view>

namespace tavrel::service {

/// `attachment; filename="…"; filename*=UTF-8''…` for `name`: control characters, quotes,
/// slashes and backslashes dropped, leading dots removed, at most 200 bytes; the plain
/// form has "_" for every non-ASCII character; "document" when nothing is left.
std::string attachmentDisposition(std::string_view name);

}  // namespace tavrel::service
