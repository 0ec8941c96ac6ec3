/*
 * Runs the packing tool as a separate process on a small folder tree and reads the blob back with
 * treeblob::read. The test builds its input with writeFile, starts the binary that the environment
 * names, and compares names, order and bytes. A second run, on a missing folder, must end with a
 * nonzero status.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/tree_blob.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& contents) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

// The packing tool walks a folder into a blob whose names sit under the top-level folder, nested
// folders and binary bytes intact, and refuses a folder that does not exist.
TEST(EmbedTool, PacksAFolder) {
  const char* tool = std::getenv("TAVREL_EMBED");
  ASSERT_NE(tool, nullptr) << "TAVREL_EMBED names the tavrel-embed binary";
  // The process id keeps test processes that run side by side apart; the removal below clears what
  // an earlier one with the same id left.
  const fs::path work = fs::temp_directory_path() / ("embed-test-" + std::to_string(getpid()));
  fs::remove_all(work);
  writeFile(work / "in/index.html", "<p>home</p>");
  writeFile(work / "in/_next/static/a b.js", "a");
  // The length is given because the contents hold a zero byte, where a plain literal would end: 1
  // + 3 + 1 + 1 = 6 bytes.
  writeFile(work / "in/icons/pen.png", std::string("\x89PNG\0\x01", 6));
  fs::create_directories(work / "in/empty");

  const std::string command = std::string(tool) + " '" + (work / "out.tree").string() + "' '" +
                              (work / "in").string() + "' frontend";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string blob = readAll(work / "out.tree");
  const std::vector<tavrel::treeblob::Entry> entries = tavrel::treeblob::read(blob);
  // The empty folder yields no entry. Names come sorted by byte: '_' before 'i', then "ic" before
  // "in".
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "frontend/_next/static/a b.js");
  EXPECT_EQ(entries[0].contents, "a");
  EXPECT_EQ(entries[1].name, "frontend/icons/pen.png");
  EXPECT_EQ(entries[1].contents, std::string("\x89PNG\0\x01", 6));
  EXPECT_EQ(entries[2].name, "frontend/index.html");
  EXPECT_EQ(entries[2].contents, "<p>home</p>");

  const std::string missing = std::string(tool) + " '" + (work / "bad.tree").string() + "' '" +
                              (work / "nowhere").string() + "' frontend 2>/dev/null";
  EXPECT_NE(std::system(missing.c_str()), 0);
  fs::remove_all(work);
}

}  // namespace
