#pragma once
// Unpacking of a verified artefact: zip or gzip-compressed tar, holding exactly one top-level
// entry. Entries that are absolute, climb with "..", are links leading outside the target
// folder, or are devices and the like are refused, as are entries larger than the free space.

#include <filesystem>
#include <string_view>

namespace tavrel::updater {

/// The archive kinds the updater unpacks.
enum class ArchiveKind { none, zip, tarGzip };

/// The kind of archive a file name names: ".zip", or ".tar.gz" / ".tgz" (case-insensitive).
ArchiveKind archiveKindOf(std::string_view filename);

/// Unpacks `archive` into the empty folder `scratch` and returns the path of its single
/// top-level entry. Throws UpdateError on a refused entry, a damaged archive or a count of
/// top-level entries other than one; `scratch` may then hold partial output (the caller
/// removes it).
std::filesystem::path unpackArchive(const std::filesystem::path& archive, ArchiveKind kind,
                                    const std::filesystem::path& scratch);

}  // namespace tavrel::updater
