/*
 * Converts between raw bytes and standard Base64 text through libsodium, taking care of padding
 * itself on input so that one strict decoder serves both spellings.
 */
#include "updater/base64.h"

#include <sodium.h>

namespace tavrel::updater {

std::optional<std::string> decodeBase64(std::string_view text) {
  // libsodium's unpadded variant refuses padding, so padding is checked here and then dropped.
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '=') --end;
  const size_t padding = text.size() - end;
  // "QQ==" passes with two padding characters in four, while "QQ=" is refused at length three.
  if (padding > 2 || (padding > 0 && text.size() % 4 != 0)) return std::nullopt;
  // Rounding down is covered by the extra 3: six characters hold 4 bytes and get 18 / 4 + 3 = 7.
  std::string bytes(end * 3 / 4 + 3, '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        end, nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::string encodeBase64(std::string_view bytes) {
  const size_t size = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string text(size, '\0');
  sodium_bin2base64(text.data(), size, reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(size - 1);  // the terminating NUL
  return text;
}

}  // namespace tavrel::updater
