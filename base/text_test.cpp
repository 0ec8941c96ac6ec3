#include "base/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavrel::text {
namespace {

// Case folding touches ASCII capitals only, so UTF-8 bytes and Turkish-style letters pass as
// they are whatever the locale.
TEST(Text, AsciiLower) {
  EXPECT_EQ(asciiLower("Content-TYPE"), "content-type");
  EXPECT_EQ(asciiLower("\xC3\x84Z@[`{"), "\xC3\x84z@[`{");
  EXPECT_EQ(asciiLower(""), "");
}

// Text inputs must be UTF-8 as RFC 3629 draws it: no overlong forms, surrogates or code points
// past U+10FFFF.
TEST(Text, IsUtf8AcceptsOnlyWellFormedSequences) {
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

// A byte limit never cuts a UTF-8 character in half, so the kept text stays valid UTF-8.
TEST(Text, Utf8Prefix) {
  const struct {
    const char* text;
    std::size_t most;
    const char* kept;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a\xC3\xA4", 2, "a"},  // inside a 2-byte character
      {"a\xE3\x83\x88"
       "z",
       3, "a"},  // inside a 3-byte character
      {"a\xF0\x9F\x98\x80"
       "z",
       4, "a"},  // inside a 4-byte character
      {"a\xF0\x9F\x98\x80"
       "z",
       5, "a\xF0\x9F\x98\x80"},
      {"\x80\x80\x80\x80\x80\x80", 5, "\x80\x80"},  // not UTF-8: still ends, never more than asked
      {"abc", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8Prefix(c.text, c.most), c.kept) << c.text << c.most;
}

// Case-insensitive equality needs equal lengths and folds ASCII only.
TEST(Text, EqualsIgnoringCase) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"X-Tavrel-Desktop", "x-tavrel-desktop", true},
      {"screen", "SCREEN", true},
      {"screen", "screens", false},
      {"", "", true},
      {"\xC3\x84", "\xC3\xA4", false},
      {"@", "`", false},
  };
  for (const auto& c : cases) EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal) << c.a << c.b;
}

// Trimming drops ASCII white space at both ends only, and leaves other bytes alone.
TEST(Text, TrimWhitespace) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"  a b \t", "a b"}, {"\r\nx\n", "x"}, {" \t ", ""}, {"", ""}, {"\xC2\xA0x", "\xC2\xA0x"},
  };
  for (const auto& c : cases) EXPECT_EQ(trimWhitespace(c.text), c.trimmed) << c.text;
}

// Escaping keeps letters, digits and the kept set, writes capitals in "%XX", and a space is
// "+" only in query components.
TEST(Text, Escaping) {
  EXPECT_EQ(percentEscape("a b/c:d%", "/:"), "a%20b/c:d%25");
  EXPECT_EQ(percentEscape("\xFF\x01", ""), "%FF%01");
  EXPECT_EQ(escapeQueryComponent("en US&x=1~_.-"), "en+US%26x%3D1~_.-");
  EXPECT_EQ(escapeQueryComponent("\xE6\x97\xA5"), "%E6%97%A5");
}

// Unescaping is the inverse of escaping and refuses escapes cut short or not in hex.
TEST(Text, Unescaping) {
  const struct {
    const char* escaped;
    bool plusAsSpace;
    std::optional<std::string> plain;
  } cases[] = {
      {"a%20b%2fc", false, "a b/c"},
      {"a+b", false, "a+b"},
      {"a+b%2B", true, "a b+"},
      {"%E6%97%A5", false, "\xE6\x97\xA5"},
      {"%00", false, std::string(1, '\0')},
      {"%", false, std::nullopt},
      {"%4", false, std::nullopt},
      {"abc%4", false, std::nullopt},
      {"%G0", false, std::nullopt},
      {"%0g", false, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(percentUnescape(c.escaped, c.plusAsSpace), c.plain) << c.escaped;
  const std::string every = "a b&c=d/\xFF~";
  EXPECT_EQ(percentUnescape(escapeQueryComponent(every), true), every);
}

}  // namespace
}  // namespace tavrel::text
