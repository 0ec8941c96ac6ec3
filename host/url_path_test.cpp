#include "host/url_path.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// Path cleaning collapses slashes, resolves "." and "..", never climbs above the root, and
// drops the trailing slash.
TEST(UrlPath, Clean) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},
      {"/", "/"},
      {"//", "/"},
      {"/a//b/", "/a/b"},
      {"/a/./b/.", "/a/b"},
      {"/a/b/../c", "/a/c"},
      {"/../../etc/passwd", "/etc/passwd"},
      {"/a/../..", "/"},
      {"a/../..", ".."},
      {"../a/../..", "../.."},
      {"abc", "abc"},
      {"./", "."},
      {"/.well-known/", "/.well-known"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(cleanPath(input), expected) << input;
}

// The last segment ignores trailing slashes.
TEST(UrlPath, LastSegment) {
  const std::pair<const char*, const char*> cases[] = {{"", "."},     {"/", "/"},     {"///", "/"},
                                                       {"/a/b", "b"}, {"/a/b/", "b"}, {"b", "b"}};
  for (const auto& [input, expected] : cases) EXPECT_EQ(lastSegment(input), expected) << input;
}

}  // namespace
}  // namespace tavrel
