#pragma once
// The media type of a served file: from its name's extension, else sniffed from its first bytes
// by the WHATWG MIME sniffing rules (HTML, XML, PDF, images, fonts, archives, text or binary).

#include <string_view>

namespace tavrel {

/// The media type for the extension of `fileName` (any letter case), or empty when unknown.
std::string_view contentTypeByExtension(std::string_view fileName);

/// The media type sniffed from the first bytes of `content` (only 512 bytes are read); always
/// an answer, "application/octet-stream" at worst.
std::string_view sniffContentType(std::string_view content);

/// The extension's type when known, else the sniffed one.
std::string_view contentTypeOf(std::string_view fileName, std::string_view content);

}  // namespace tavrel
