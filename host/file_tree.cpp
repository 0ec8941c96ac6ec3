/*
 * Answers lookups from one sorted index of full file names to contents, both held as views.
 * Folders are found by prefix: lower_bound on the name plus a slash lands on the first file below
 * it, if there is one. Listing and re-rooting walk on from there until the prefix stops matching.
 */
#include "host/file_tree.h"

#include <algorithm>

#include "base/tree_blob.h"

namespace tavrel {
namespace {

std::string_view rootless(std::string_view name) {
  return name == "." ? std::string_view() : name;
}

}  // namespace

FileTree FileTree::fromFiles(const std::map<std::string, std::string>& files) {
  // The views must point into this shared copy, not into the caller's map, which may be gone
  // before the tree is.
  auto owned = std::make_shared<const std::map<std::string, std::string>>(files);
  Index index;
  for (const auto& [name, contents] : *owned) index.emplace(name, contents);
  return FileTree(owned, std::move(index));
}

FileTree FileTree::fromBlob(std::string_view blob) {
  Index index;
  for (const auto& entry : treeblob::read(blob)) index.emplace(entry.name, entry.contents);
  return FileTree(nullptr, std::move(index));
}

std::optional<std::string_view> FileTree::file(std::string_view name) const {
  const auto found = files.find(name);
  if (found == files.end()) return std::nullopt;
  return found->second;
}

bool FileTree::isDirectory(std::string_view name) const {
  name = rootless(name);
  if (name.empty()) return true;
  // The slash stops "frontend/_ne" from matching "frontend/_next/x.css".
  const std::string prefix = std::string(name) + "/";
  const auto next = files.lower_bound(prefix);
  return next != files.end() && next->first.starts_with(prefix);
}

std::vector<DirEntry> FileTree::list(std::string_view name) const {
  name = rootless(name);
  std::vector<DirEntry> entries;
  if (!isDirectory(name)) return entries;
  const std::string prefix = name.empty() ? std::string() : std::string(name) + "/";
  // Every name under one folder is contiguous in the sorted index, so equal entries are adjacent.
  for (auto it = files.lower_bound(prefix); it != files.end() && it->first.starts_with(prefix);
       ++it) {
    const std::string_view rest = it->first.substr(prefix.size());
    const std::size_t slash = rest.find('/');
    // For "_next/x.css" the child is "_next"; without a slash, npos takes the whole rest, a file.
    const std::string_view child = rest.substr(0, slash);
    if (!entries.empty() && entries.back().name == child) continue;
    entries.push_back({std::string(child), slash != std::string_view::npos});
  }
  // In full names '-' sorts before '/', so "_next-notes.txt" precedes "_next/x.css", yet "_next"
  // must be listed first.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

SubTree FileTree::subTree(std::string_view name) const {
  name = rootless(name);
  if (name.empty()) return {*this, {}};
  if (!isDirectory(name))
    return {std::nullopt, "sub-tree \"" + std::string(name) + "\": no such folder"};
  const std::string prefix = std::string(name) + "/";
  Index index;
  for (auto it = files.lower_bound(prefix); it != files.end() && it->first.starts_with(prefix);
       ++it) {
    index.emplace(it->first.substr(prefix.size()), it->second);
  }
  // Sharing the storage keeps the views valid after the parent tree is destroyed.
  return {FileTree(storage, std::move(index)), {}};
}

}  // namespace tavrel
