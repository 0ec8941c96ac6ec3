#include "service/api/download_name.h"

#include "base/text.h"

namespace tavrel::service {

namespace {

constexpr std::size_t maxNameBytes = 200;

bool dropped(unsigned char c) {
  return c < 0x20 || c == 0x7f || c == '"' || c == '/' || c == '\\' || c == ';' || c == '%';
}

// The name without what a header or a file system would misread; whole UTF-8 characters only.
std::string cleanName(std::string_view name) {
  std::string kept;
  for (const unsigned char c : name) {
    if (!dropped(c)) kept += static_cast<char>(c);
  }
  const auto start = kept.find_first_not_of(". ");
  kept = start == std::string::npos ? "" : kept.substr(start);
  if (!text::isUtf8(kept)) kept.clear();
  kept = text::utf8Prefix(kept, maxNameBytes);
  return kept.empty() ? "document" : kept;
}

std::string asciiForm(const std::string& name) {
  std::string ascii;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      ascii += static_cast<char>(c);
    } else if ((c & 0xC0) != 0x80) {
      ascii += '_';
    }
  }
  return ascii;
}

std::string percentEncoded(const std::string& name) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const unsigned char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 15];
    }
  }
  return encoded;
}

}  // namespace

std::string attachmentDisposition(std::string_view name) {
  const std::string clean = cleanName(name);
  return "attachment; filename=\"" + asciiForm(clean) + "\"; filename*=UTF-8''" +
         percentEncoded(clean);
}

}  // namespace tavrel::service
