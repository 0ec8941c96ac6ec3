#pragma once
// Standard-alphabet Base64, read with or without padding and always written with it.

#include <optional>
#include <string>
#include <string_view>

namespace tavrel::updater {

/// The bytes of `text`, or none when it is not standard Base64.
std::optional<std::string> decodeBase64(std::string_view text);

/// `bytes` in standard Base64 with padding.
std::string encodeBase64(std::string_view bytes);

}  // namespace tavrel::updater
