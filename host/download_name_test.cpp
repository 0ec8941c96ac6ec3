#include "host/download_name.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace tavrel {
namespace {

// A page's suggested name loses folders, control characters and anything that would hide the
// file or name a folder.
TEST(DownloadName, SafeFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"tavrel-media-check.json", "tavrel-media-check.json"},
      {"../../.bashrc", "bashrc"},
      {"/etc/passwd", "passwd"},
      {"C:\\Users\\me\\notes.txt", "notes.txt"},
      {"a\nb\x7f\tc.txt", "abc.txt"},
      {"..", "download"},
      {"folder/", "download"},
      {"", "download"},
      {"  . report .txt  ", "report .txt"},
      {"Biên bản họp.md", "Biên bản họp.md"},
  };
  for (const auto& [suggested, expected] : cases)
    EXPECT_EQ(safeFileName(suggested), expected) << suggested;
}

// The number goes before the last extension, or at the end when there is none.
TEST(DownloadName, NumberedName) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"report.json", 1, "report (1).json"},
      {"report", 2, "report (2)"},
      {"archive.tar.gz", 3, "archive.tar (3).gz"},
      {"download", 10, "download (10)"},
  };
  for (const auto& [name, number, expected] : cases)
    EXPECT_EQ(numberedName(name, number), expected) << name << " " << number;
}

// The first free name wins; a name taken a thousand times over is an error, not an overwrite.
TEST(DownloadName, FreeName) {
  const std::set<std::string> taken = {"a.json", "a (1).json", "a (3).json", "b"};
  const auto isTaken = [&](const std::string& name) { return taken.contains(name); };
  EXPECT_EQ(freeName("a.json", isTaken), "a (2).json");
  EXPECT_EQ(freeName("b", isTaken), "b (1)");
  EXPECT_EQ(freeName("c.txt", isTaken), "c.txt");
  EXPECT_THROW(freeName("d", [](const std::string&) { return true; }), std::runtime_error);
}

}  // namespace
}  // namespace tavrel
