#include "host/file_tree.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/tree_blob.h"

namespace tavrel {
namespace {

const std::map<std::string, std::string> fixture = {
    {"frontend/index.html", "<p>home</p>"}, {"frontend/_next/static/a.js", "a"},
    {"frontend/_next/static/b-c.js", "b"},  {"frontend/_next/x.css", "x"},
    {"frontend/_next-notes.txt", "n"},      {"frontend/empty.txt", ""},
    {"annotation/toolbox.html", "t"},
};

// Lookups find files only, folders are implied by the files below them, and the root is a folder.
TEST(FileTree, FilesAndFolders) {
  const FileTree tree = FileTree::fromFiles(fixture);
  EXPECT_EQ(tree.file("frontend/index.html"), "<p>home</p>");
  EXPECT_EQ(tree.file("frontend/empty.txt"), "");
  EXPECT_FALSE(tree.file("frontend"));
  EXPECT_FALSE(tree.file("frontend/_next"));
  EXPECT_FALSE(tree.file("/frontend/index.html"));
  EXPECT_TRUE(tree.isDirectory(""));
  EXPECT_TRUE(tree.isDirectory("."));
  EXPECT_TRUE(tree.isDirectory("frontend/_next"));
  EXPECT_FALSE(tree.isDirectory("frontend/_ne"));
  EXPECT_FALSE(tree.isDirectory("frontend/index.html"));
  EXPECT_TRUE(tree.exists("frontend/_next/static"));
  EXPECT_FALSE(tree.exists("frontend/missing.html"));
}

// A listing names each child once, folders marked, sorted by name even where the sorted full
// names interleave ("_next/" sorts after "_next-notes.txt").
TEST(FileTree, ListsOneFolderLevel) {
  const FileTree tree = FileTree::fromFiles(fixture);
  const auto entries = tree.list("frontend");
  std::vector<std::pair<std::string, bool>> seen;
  for (const auto& entry : entries) seen.emplace_back(entry.name, entry.isDirectory);
  const std::vector<std::pair<std::string, bool>> expected = {
      {"_next", true}, {"_next-notes.txt", false}, {"empty.txt", false}, {"index.html", false}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(tree.list("").size(), 2u);
  EXPECT_TRUE(tree.list("frontend/index.html").empty());
}

// A sub-tree drops the folder's prefix and keeps nothing from beside it; a missing folder or a
// file is an error that names it.
TEST(FileTree, SubTree) {
  const FileTree tree = FileTree::fromFiles(fixture);
  const SubTree site = tree.subTree("frontend");
  ASSERT_TRUE(site.tree) << site.error;
  EXPECT_EQ(site.tree->file("index.html"), "<p>home</p>");
  EXPECT_EQ(site.tree->file("_next/static/a.js"), "a");
  EXPECT_FALSE(site.tree->file("toolbox.html"));
  EXPECT_EQ(site.tree->fileCount(), 6u);

  for (const char* missing : {"web", "frontend/index.html", "front"}) {
    const SubTree result = tree.subTree(missing);
    EXPECT_FALSE(result.tree) << missing;
    EXPECT_EQ(result.error, "sub-tree \"" + std::string(missing) + "\": no such folder");
  }
}

// A packed blob reads back to the same files, viewed in place; a damaged blob is refused.
TEST(FileTree, BlobRoundTrip) {
  std::vector<treeblob::Entry> entries;
  for (const auto& [name, contents] : fixture) entries.push_back({name, contents});
  const std::string blob = treeblob::write(entries);
  const FileTree tree = FileTree::fromBlob(blob);
  EXPECT_EQ(tree.fileCount(), fixture.size());
  for (const auto& [name, contents] : fixture) EXPECT_EQ(tree.file(name), contents) << name;
  const std::string_view stored = *tree.file("frontend/index.html");
  EXPECT_TRUE(stored.data() >= blob.data() && stored.data() < blob.data() + blob.size());

  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{20}, blob.size() - 1}) {
    EXPECT_THROW(FileTree::fromBlob(std::string_view(blob).substr(0, cut)), std::runtime_error)
        << cut;
  }
  EXPECT_EQ(FileTree::fromBlob(treeblob::write({})).fileCount(), 0u);
}

}  // namespace
}  // namespace tavrel
