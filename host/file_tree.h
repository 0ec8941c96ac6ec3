#pragma once
// A read-only tree of files addressed by slash-separated names ("index.html", "_next/x.js").
// Embedded trees are views into one blob linked into the binary; tests build small trees from
// an in-memory map. Lookups hand out views into the tree's bytes without copying.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

/// One entry of a directory listing.
struct DirEntry {
  std::string name;          ///< the entry's own name, without its directory
  bool isDirectory = false;  ///< true for a folder
};

struct SubTree;

/// Immutable files by name. Names have no leading slash; "" (or ".") is the root folder.
/// Folders exist implicitly through the files below them. Copies share the bytes.
class FileTree {
 public:
  /// An empty tree.
  FileTree() = default;
  /// A tree owning copies of `files` (name to contents); used for fixtures and tests.
  static FileTree fromFiles(const std::map<std::string, std::string>& files);
  /// A tree viewing `blob`, which must outlive it (the packed format of tavrel-embed).
  /// Throws std::runtime_error when the blob is malformed.
  static FileTree fromBlob(std::string_view blob);

  /// The contents of the file `name`, or none when there is no such file.
  std::optional<std::string_view> file(std::string_view name) const;
  /// True when `name` is a folder (the root always is).
  bool isDirectory(std::string_view name) const;
  /// True when `name` is a file or a folder.
  bool exists(std::string_view name) const { return file(name) || isDirectory(name); }
  /// The entries directly inside folder `name`, sorted by name; empty when it is no folder.
  std::vector<DirEntry> list(std::string_view name) const;
  /// The tree rooted at folder `name`, or an error naming it when there is no such folder.
  SubTree subTree(std::string_view name) const;
  /// The number of files in the tree.
  std::size_t fileCount() const { return files.size(); }

 private:
  using Index = std::map<std::string_view, std::string_view, std::less<>>;
  FileTree(std::shared_ptr<const void> storage, Index files)
      : storage(std::move(storage)), files(std::move(files)) {}

  std::shared_ptr<const void> storage;  // keeps owned bytes alive; null for embedded blobs
  Index files;                          // full name to contents, both views
};

/// The outcome of `FileTree::subTree`.
struct SubTree {
  std::optional<FileTree> tree;  ///< the sub-tree; absent on failure
  std::string error;             ///< why it failed; empty on success
};

}  // namespace tavrel
