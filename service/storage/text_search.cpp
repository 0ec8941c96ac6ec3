#include "service/storage/text_search.h"

#include <algorithm>

namespace tavrel::service {

std::optional<std::string> trigramPhrase(std::string_view text) {
  // Characters, not bytes: every byte but a UTF-8 continuation byte starts one.
  const auto characters = std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  });
  if (characters < 3) return std::nullopt;
  std::string phrase = "\"";
  for (const char c : text) {
    phrase += c;
    if (c == '"') phrase += '"';
  }
  return phrase + "\"";
}

}  // namespace tavrel::service
