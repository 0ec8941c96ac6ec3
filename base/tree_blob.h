#pragma once
// The packed form of a file tree: "TVRLTREE", a little-endian u32 file count, then per file a
// u32 name length, the name, a u64 offset from the blob's start and a u64 size; the contents
// follow the index. tavrel-embed writes it at build time, FileTree reads it in place.

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::treeblob {

/// One packed file: views into the blob (or into the caller's data when packing).
struct Entry {
  std::string_view name;      ///< slash-separated name, no leading slash
  std::string_view contents;  ///< the file's bytes
};

/// Packs `entries` into one blob.
std::string write(const std::vector<Entry>& entries);
/// Reads the index of `blob`; the views point into it. Throws std::runtime_error when malformed.
std::vector<Entry> read(std::string_view blob);

}  // namespace tavrel::treeblob
