// The UTF-8 check of text inputs, at the edges RFC 3629 draws.

#include "service/api/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel::service {
namespace {

TEST(Utf8Text, AcceptsOnlyWellFormedSequences) {
  const struct {
    const char* what;
    std::string text;
    bool utf8;
  } cases[] = {
      {"empty", "", true},
      {"ASCII with a NUL", std::string("a\0b", 3), true},
      {"two, three and four bytes", "é ộ 😀", true},
      {"the last code point", "\xF4\x8F\xBF\xBF", true},
      {"the last before the surrogates", "\xED\x9F\xBF", true},
      {"a lone continuation byte", "\x80", false},
      {"60 continuation bytes", std::string(60, '\x80'), false},
      {"a lead byte at the end", "abc\xE1\xBB", false},
      {"a lead byte before ASCII", "\xC3(", false},
      {"an overlong slash", "\xC0\xAF", false},
      {"an overlong three-byte form", "\xE0\x80\xAF", false},
      {"an overlong four-byte form", "\xF0\x80\x80\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a five-byte lead", "\xF8\x88\x80\x80\x80", false},
      {"0xFF", "\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isUtf8(c.text), c.utf8) << c.what;
}

}  // namespace
}  // namespace tavrel::service
