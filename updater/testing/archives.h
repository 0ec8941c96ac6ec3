#pragma once
// Builds zip and tar.gz archives for tests, including damaged and hostile ones.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "updater/unpack.h"

namespace tavrel::updater::testing {

/// One archive entry as written.
struct Entry {
  /// The kinds of entry.
  enum class Type { file, folder, symlink, hardlink };
  std::string name;         ///< the path stored in the archive, as is
  Type type = Type::file;   ///< what it is
  std::string content;      ///< file bytes, or the link target
  bool executable = false;  ///< mode 0755 instead of 0644
};

/// Writes `entries` as an archive of `kind` to `path`.
void writeArchive(const std::filesystem::path& path, ArchiveKind kind,
                  const std::vector<Entry>& entries);

/// Cuts `path` down to its first `fraction` of bytes, as an interrupted download would.
void truncateFile(const std::filesystem::path& path, double fraction);

/// Writes a tar.gz whose one file `name` holds `content` but whose header claims
/// `declaredSize` bytes (written in the base-256 form tar uses for large sizes).
void writeTarGzWithDeclaredSize(const std::filesystem::path& path, const std::string& name,
                                const std::string& content, std::uint64_t declaredSize);

/// The entries of an installed-app folder `name` holding "bin/tavrel" (a shell script that
/// prints `version`), a resource file "share/VERSION" and the installation marker.
std::vector<Entry> appBundleEntries(const std::string& name, const std::string& version);

/// Writes the files of appBundleEntries(folder's name, `version`) into `folder`.
void writeAppFolder(const std::filesystem::path& folder, const std::string& version);

}  // namespace tavrel::updater::testing
